// qtest: the end-to-end suite's hands and eyes inside the Wine prefix.
//
// Every argument that may hold CP936 text (key paths, value names, data,
// command lines) is passed as hex, and every such text is printed as hex:
// Wine converts non-ASCII command-line arguments through the Unix locale,
// which would hide exactly the byte-level faults the suite looks for.
//
// Exit status: 0 done, 1 the Windows call failed (reason on stderr),
// 2 bad usage.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kCaption[] = "Quellar";
const char kDialogClass[] = "#32770";
const int kMessageTextId = 0xFFFF;

[[noreturn]] void Fail(const std::string& what, DWORD code = 0) {
    if (code != 0)
        std::fprintf(stderr, "qtest: %s (error %lu)\n", what.c_str(), static_cast<unsigned long>(code));
    else
        std::fprintf(stderr, "qtest: %s\n", what.c_str());
    std::exit(1);
}

[[noreturn]] void Usage() {
    std::fputs(
        "usage: qtest acp\n"
        "       qtest reg-get    HKCU|HKLM PATHHEX NAMEHEX\n"
        "       qtest reg-set    HKCU|HKLM PATHHEX NAMEHEX sz|expand|dword|binary|multi|none DATAHEX\n"
        "       qtest reg-del    HKCU|HKLM PATHHEX NAMEHEX\n"
        "       qtest reg-delkey HKCU|HKLM PATHHEX\n"
        "       qtest reg-mkkey  HKCU|HKLM PATHHEX\n"
        "       qtest msgbox  [TIMEOUT_MS]\n"
        "       qtest mainwin [TIMEOUT_MS]\n"
        "       qtest next    [TIMEOUT_MS]\n"
        "       qtest run CMDLINEHEX [WAIT_MS]\n"
        "       qtest hold PATHHEX\n"
        "       qtest wallpaper\n"
        "       qtest exists PATHHEX\n"
        "       qtest batch   (one command per line on stdin, each output ended by \".\")\n"
        "PATHHEX, NAMEHEX, DATAHEX and CMDLINEHEX are CP936 bytes in hex; \"-\" is empty.\n"
        "reg-get prints \"nokey\", \"missing\" or \"<type> <hex>\"; msgbox prints \"text <hex>\"\n"
        "and \"icon none|error|warning|information|question|unknown\"; mainwin prints\n"
        "\"size WxH\", \"items N\" and N lines \"item <hex>\"; next prints \"msgbox\" or\n"
        "\"mainwin\" and then the same; all three print \"none\" after the timeout.\n"
        "run prints the process id and, given WAIT_MS, then \"exit N\" or \"running\";\n"
        "hold opens the file without sharing, prints \"held\" and keeps it open until\n"
        "stdin ends. msgbox also prints \"wtext <hex>\": the text read through\n"
        "GetWindowTextW, as UTF-16LE. exists prints \"yes\" for a file, else \"no\".\n",
        stderr);
    std::exit(2);
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Unhex(const char* text) {
    std::string s(text);
    if (s == "-") return {};
    if (s.size() % 2 != 0) Usage();
    std::string out;
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) Usage();
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// ---- registry -------------------------------------------------------------

HKEY Root(const char* name) {
    if (std::strcmp(name, "HKCU") == 0) return HKEY_CURRENT_USER;
    if (std::strcmp(name, "HKLM") == 0) return HKEY_LOCAL_MACHINE;
    Usage();
}

struct Key {
    HKEY handle = nullptr;
    ~Key() {
        if (handle) RegCloseKey(handle);
    }
};

const struct {
    const char* name;
    DWORD type;
} kTypes[] = {
    {"none", REG_NONE},   {"sz", REG_SZ},         {"expand", REG_EXPAND_SZ},
    {"binary", REG_BINARY}, {"dword", REG_DWORD}, {"multi", REG_MULTI_SZ},
};

std::string TypeName(DWORD type) {
    for (const auto& t : kTypes)
        if (t.type == type) return t.name;
    return std::to_string(type);
}

DWORD TypeOf(const char* name) {
    for (const auto& t : kTypes)
        if (std::strcmp(t.name, name) == 0) return t.type;
    Usage();
}

// Prints "nokey", "missing" or "<type> <hex>".
int RegGet(HKEY root, const std::string& path, const std::string& name) {
    Key key;
    LONG rc = RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key.handle);
    if (rc == ERROR_FILE_NOT_FOUND) {
        Print("nokey");
        return 0;
    }
    if (rc != ERROR_SUCCESS) Fail("cannot open key", rc);
    DWORD type = 0, size = 0;
    rc = RegQueryValueExA(key.handle, name.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) {
        Print("missing");
        return 0;
    }
    if (rc != ERROR_SUCCESS) Fail("cannot query value", rc);
    std::vector<BYTE> data(size + 1);
    rc = RegQueryValueExA(key.handle, name.c_str(), nullptr, &type, data.data(), &size);
    if (rc != ERROR_SUCCESS) Fail("cannot read value", rc);
    Print(TypeName(type) + " " + Hex(std::string(reinterpret_cast<char*>(data.data()), size)));
    return 0;
}

int RegSet(HKEY root, const std::string& path, const std::string& name, DWORD type,
           const std::string& data) {
    Key key;
    LONG rc = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key.handle, nullptr);
    if (rc != ERROR_SUCCESS) Fail("cannot create key", rc);
    // Data goes in exactly as given (no NUL added): the tests decide the stored size.
    rc = RegSetValueExA(key.handle, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                        static_cast<DWORD>(data.size()));
    if (rc != ERROR_SUCCESS) Fail("cannot set value", rc);
    return 0;
}

// Removing something already absent is success: the tests use these to reset state.
int RegDel(HKEY root, const std::string& path, const std::string& name) {
    Key key;
    LONG rc = RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key.handle);
    if (rc == ERROR_FILE_NOT_FOUND) return 0;
    if (rc != ERROR_SUCCESS) Fail("cannot open key", rc);
    rc = RegDeleteValueA(key.handle, name.c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) Fail("cannot delete value", rc);
    return 0;
}

int RegDelKey(HKEY root, const std::string& path) {
    LONG rc = RegDeleteTreeA(root, path.c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) Fail("cannot delete key tree", rc);
    return 0;
}

int RegMkKey(HKEY root, const std::string& path) {
    Key key;
    LONG rc = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key.handle, nullptr);
    if (rc != ERROR_SUCCESS) Fail("cannot create key", rc);
    return 0;
}

// ---- windows ----------------------------------------------------------------

std::string ClassOf(HWND hwnd) {
    char name[256] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string TextOf(HWND hwnd) {
    int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(hwnd, &text[0], length + 1);
    text.resize(got > 0 ? got : 0);
    return text;
}

enum class Kind { Dialog, MainWindow };

struct Search {
    bool wantDialog, wantMain;
    HWND found = nullptr;
    Kind kind = Kind::Dialog;
};

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(hwnd) || TextOf(hwnd) != kCaption) return TRUE;
    bool dialog = ClassOf(hwnd) == kDialogClass;
    // A dialog found first wins: it is modal, so it is what the program waits on.
    if (dialog && search->wantDialog) {
        search->found = hwnd;
        search->kind = Kind::Dialog;
        return FALSE;
    }
    if (!dialog && search->wantMain && !search->found) {
        search->found = hwnd;
        search->kind = Kind::MainWindow;
    }
    return TRUE;
}

HWND WaitFor(bool wantDialog, bool wantMain, DWORD timeoutMs, Kind* kind) {
    DWORD start = GetTickCount();
    for (;;) {
        Search search{wantDialog, wantMain};
        EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            *kind = search.kind;
            return search.found;
        }
        if (GetTickCount() - start >= timeoutMs) return nullptr;
        Sleep(50);
    }
}

struct Children {
    std::vector<HWND> all;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param) {
    reinterpret_cast<Children*>(param)->all.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    Children children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children.all;
}

// Icons are per-process objects, so the box's icon handle cannot be compared with
// ours. Instead its pixels on screen are compared with each stock icon drawn here.
std::vector<COLORREF> Capture(HDC source, int x, int y, int w, int h) {
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, source, x, y, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pixels.push_back(GetPixel(memory, i, j));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

std::vector<COLORREF> Render(HICON icon, COLORREF background, int w, int h) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all = {0, 0, w, h};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    std::vector<COLORREF> pixels;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pixels.push_back(GetPixel(memory, i, j));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::string IconKind(HWND dialog) {
    HWND iconControl = nullptr;
    for (HWND child : ChildrenOf(dialog)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if (_stricmp(ClassOf(child).c_str(), "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
            IsWindowVisible(child) && SendMessageA(child, STM_GETICON, 0, 0) != 0) {
            iconControl = child;
            break;
        }
    }
    if (!iconControl) return "none";

    RECT rect;
    GetWindowRect(iconControl, &rect);
    int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
    // The box must be painted before its pixels mean anything.
    UpdateWindow(dialog);
    Sleep(300);
    HDC screen = GetDC(nullptr);
    std::vector<COLORREF> shown = Capture(screen, rect.left, rect.top, w, h);
    ReleaseDC(nullptr, screen);

    const struct {
        const char* name;
        LPCSTR id;
    } stock[] = {
        {"error", IDI_HAND}, {"warning", IDI_EXCLAMATION}, {"information", IDI_ASTERISK},
        {"question", IDI_QUESTION},
    };
    std::string best = "unknown";
    size_t bestMismatch = shown.size() / 10;  // over 10 % unlike every stock icon: unknown
    for (const auto& s : stock) {
        std::vector<COLORREF> drawn = Render(LoadIconA(nullptr, s.id), shown[0], w, h);
        size_t mismatch = 0;
        for (size_t i = 0; i < shown.size(); ++i) mismatch += shown[i] != drawn[i];
        if (mismatch < bestMismatch) {
            bestMismatch = mismatch;
            best = s.name;
        }
    }
    return best;
}

bool WaitGone(HWND hwnd, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(20);
    }
    return true;
}

// The text as the W service reads it, whatever the ANSI code page can hold.
std::string WideTextOf(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int got = GetWindowTextW(hwnd, &text[0], length + 1);
    return std::string(reinterpret_cast<const char*>(text.data()), sizeof(wchar_t) * (got > 0 ? got : 0));
}

void HandleDialog(HWND dialog) {
    HWND text = GetDlgItem(dialog, kMessageTextId);
    Print("text " + Hex(text ? TextOf(text) : std::string()));
    Print("wtext " + Hex(text ? WideTextOf(text) : std::string()));
    Print("icon " + IconKind(dialog));
    HWND ok = GetDlgItem(dialog, IDOK);
    if (!ok) Fail("message box has no OK button");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    // Waiting here keeps the next call from seeing the same box again.
    if (!WaitGone(dialog, 5000)) Fail("message box did not close after OK");
}

// Wine answers a cross-process LB_GETTEXT sent through the A function with
// UTF-16 text, so ask for UTF-16 and convert with the ANSI code page, which is
// how the list received the program's CP936 names in the first place.
std::string ListItem(HWND list, LRESULT index) {
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length < 0) Fail("cannot read list item");
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    LRESULT got = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&wide[0]));
    if (got < 0) Fail("cannot read list item");
    wide.resize(static_cast<size_t>(got));
    if (wide.empty()) return {};
    int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &text[0], size, nullptr,
                        nullptr);
    return text;
}

void HandleMainWindow(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    Print("size " + std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top));
    HWND list = nullptr;
    for (HWND child : ChildrenOf(window))
        if (_stricmp(ClassOf(child).c_str(), "ListBox") == 0) {
            list = child;
            break;
        }
    if (!list) {
        Print("items none");
    } else {
        LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        Print("items " + std::to_string(count));
        for (LRESULT i = 0; i < count; ++i) Print("item " + Hex(ListItem(list, i)));
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (!WaitGone(window, 5000)) Fail("main window did not close after WM_CLOSE");
}

int Watch(bool wantDialog, bool wantMain, DWORD timeoutMs, bool sayKind) {
    Kind kind;
    HWND found = WaitFor(wantDialog, wantMain, timeoutMs, &kind);
    if (!found) {
        Print("none");
        return 0;
    }
    if (sayKind) Print(kind == Kind::Dialog ? "msgbox" : "mainwin");
    if (kind == Kind::Dialog)
        HandleDialog(found);
    else
        HandleMainWindow(found);
    return 0;
}

// Starts the text exactly as the system starts an autostart entry: no application
// name, so the command line itself is split to find the program.
int Run(const std::string& commandLine, bool wait, DWORD waitMs) {
    std::string buffer = commandLine;  // CreateProcessA may write into it
    buffer += '\0';
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &buffer[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        Fail("cannot start process", GetLastError());
    Print(std::to_string(process.dwProcessId));
    CloseHandle(process.hThread);
    if (wait) {
        DWORD code = 0;
        if (WaitForSingleObject(process.hProcess, waitMs) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process.hProcess, &code))
            Print("exit " + std::to_string(code));
        else
            Print("running");
    }
    CloseHandle(process.hProcess);
    return 0;
}

// Under Wine as root a read-only file can still be replaced; a handle without
// any sharing is what refuses the replacement there.
int Hold(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("cannot open the file to hold", GetLastError());
    Print("held");
    while (std::fgetc(stdin) != EOF) {
    }
    CloseHandle(file);
    return 0;
}

int Wallpaper() {
    char path[MAX_PATH + 1] = {};
    if (!SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0))
        Fail("cannot read the wallpaper", GetLastError());
    Print(Hex(path));
    return 0;
}

int Exists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    Print(attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? "yes" : "no");
    return 0;
}

DWORD Timeout(const std::vector<std::string>& args, size_t index) {
    return args.size() > index ? static_cast<DWORD>(std::strtoul(args[index].c_str(), nullptr, 10)) : 10000;
}

int Dispatch(const std::vector<std::string>& args);

// One process for many registry steps: each wine start costs about 0.1 s, and a
// case resets, seeds and reads back a dozen values. Each output is followed by "."
// so the caller can split them.
int Batch() {
    char line[8192];
    while (std::fgets(line, sizeof line, stdin)) {
        std::vector<std::string> args;
        for (char* word = std::strtok(line, " \t\r\n"); word; word = std::strtok(nullptr, " \t\r\n"))
            args.push_back(word);
        if (args.empty()) continue;
        if (args[0] == "batch") Usage();
        Dispatch(args);
        Print(".");
    }
    return 0;
}

int Dispatch(const std::vector<std::string>& args) {
    const std::string& command = args[0];
    auto need = [&](size_t count) {
        if (args.size() != count + 1) Usage();
    };
    auto at = [&](size_t i) { return args[i].c_str(); };

    if (command == "acp") {
        need(0);
        Print(std::to_string(GetACP()));
        return 0;
    }
    if (command == "reg-get") {
        need(3);
        return RegGet(Root(at(1)), Unhex(at(2)), Unhex(at(3)));
    }
    if (command == "reg-set") {
        need(5);
        return RegSet(Root(at(1)), Unhex(at(2)), Unhex(at(3)), TypeOf(at(4)), Unhex(at(5)));
    }
    if (command == "reg-del") {
        need(3);
        return RegDel(Root(at(1)), Unhex(at(2)), Unhex(at(3)));
    }
    if (command == "reg-delkey") {
        need(2);
        return RegDelKey(Root(at(1)), Unhex(at(2)));
    }
    if (command == "reg-mkkey") {
        need(2);
        return RegMkKey(Root(at(1)), Unhex(at(2)));
    }
    if (command == "msgbox" || command == "mainwin" || command == "next") {
        if (args.size() > 2) Usage();
        bool dialog = command != "mainwin", main = command != "msgbox";
        return Watch(dialog, main, Timeout(args, 1), command == "next");
    }
    if (command == "run") {
        if (args.size() != 2 && args.size() != 3) Usage();
        return Run(Unhex(at(1)), args.size() == 3, Timeout(args, 2));
    }
    if (command == "hold") {
        need(1);
        return Hold(Unhex(at(1)));
    }
    if (command == "wallpaper") {
        need(0);
        return Wallpaper();
    }
    if (command == "exists") {
        need(1);
        return Exists(Unhex(at(1)));
    }
    if (command == "batch") {
        need(0);
        return Batch();
    }
    Usage();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) Usage();
    return Dispatch(std::vector<std::string>(argv + 1, argv + argc));
}
