// Nothing to run: the link of a room alone is the check.
int main() { return 0; }
