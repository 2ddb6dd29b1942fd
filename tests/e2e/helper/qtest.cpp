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
const DWORD kIconSettleMs = 5000;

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
        "       qtest today\n"
        "       qtest reg-get    HKCU|HKLM PATHHEX NAMEHEX\n"
        "       qtest reg-set    HKCU|HKLM PATHHEX NAMEHEX sz|expand|dword|binary|multi|none DATAHEX\n"
        "       qtest reg-del    HKCU|HKLM PATHHEX NAMEHEX\n"
        "       qtest reg-delkey HKCU|HKLM PATHHEX\n"
        "       qtest reg-mkkey  HKCU|HKLM PATHHEX\n"
        "       qtest reg-set-wide HKCU|HKLM PATHHEX NAMEHEX TEXTHEX   (TEXTHEX: UTF-16LE)\n"
        "       qtest reg-get-wide HKCU|HKLM PATHHEX NAMEHEX\n"
        "       qtest reg-deny-write HKCU|HKLM PATHHEX\n"
        "       qtest run CMDLINEHEX WAIT_MS [SHOW_MS]   (CMDLINEHEX: UTF-16LE)\n"
        "       qtest hold PATHHEX\n"
        "       qtest desktop\n"
        "       qtest wallpaper\n"
        "       qtest exists PATHHEX\n"
        "       qtest batch   (one command per line on stdin, each output ended by \".\")\n"
        "PATHHEX, NAMEHEX and DATAHEX are CP936 bytes in hex; \"-\" is empty.\n"
        "today prints the user's short date in hex. reg-get prints \"nokey\", \"missing\"\n"
        "or \"<type> <hex>\".\n"
        "run starts the command line, reads and dismisses every window the program shows\n"
        "(each left on screen SHOW_MS first) and prints, in order: \"date <hex>\"; for\n"
        "each message box \"msgbox\", \"caption <hex>\", \"text <hex>\", \"icon\n"
        "none|error|warning|information|question|unknown\"; for each main window\n"
        "\"mainwin\", \"caption <hex>\", \"size WxH\", \"items N\" and N lines \"item <hex>\";\n"
        "at the end \"date <hex>\" and \"exit N\", or \"running\" once WAIT_MS have passed\n"
        "(the program is then ended).\n"
        "hold opens the file without sharing, prints \"held\" and keeps it open until\n"
        "stdin ends. desktop brings the session's desktop up, prints \"ready\" and keeps\n"
        "it up until ended. For each message box run also prints \"wtext <hex>\": its\n"
        "text read through GetWindowTextW, as UTF-16LE. exists prints \"yes\" for a\n"
        "file, else \"no\".\n"
        "reg-set-wide stores the text as a REG_SZ through the W function, so that\n"
        "text no code page holds arrives whole; reg-get-wide prints \"nokey\", \"missing\"\n"
        "or a string value's text read through the W function, as UTF-16LE hex.\n"
        "reg-deny-write gives the key a\n"
        "security descriptor that refuses everyone writing values or making subkeys\n"
        "(reading and deleting the key stay allowed), as a standard user finds\n"
        "HKEY_LOCAL_MACHINE's keys.\n",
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

// Opens the key for reading; false, having printed "nokey", when it is missing.
bool OpenToRead(HKEY root, const std::string& path, Key& key) {
    LONG rc = RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key.handle);
    if (rc == ERROR_FILE_NOT_FOUND) {
        Print("nokey");
        return false;
    }
    if (rc != ERROR_SUCCESS) Fail("cannot open key", rc);
    return true;
}

// Prints "nokey", "missing" or "<type> <hex>".
int RegGet(HKEY root, const std::string& path, const std::string& name) {
    Key key;
    if (!OpenToRead(root, path, key)) return 0;
    DWORD type = 0, size = 0;
    LONG rc = RegQueryValueExA(key.handle, name.c_str(), nullptr, &type, nullptr, &size);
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

int RegSetWide(HKEY root, const std::string& path, const std::string& name, const std::string& utf16) {
    Key key;
    LONG rc = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key.handle, nullptr);
    if (rc != ERROR_SUCCESS) Fail("cannot create key", rc);
    std::wstring text(reinterpret_cast<const wchar_t*>(utf16.data()), utf16.size() / 2);
    int nameSize = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    std::wstring wideName(static_cast<size_t>(nameSize), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, &wideName[0], nameSize);
    rc = RegSetValueExW(key.handle, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    if (rc != ERROR_SUCCESS) Fail("cannot set value", rc);
    return 0;
}

int RegGetWide(HKEY root, const std::string& path, const std::string& name) {
    Key key;
    if (!OpenToRead(root, path, key)) return 0;
    int nameSize = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    std::wstring wideName(static_cast<size_t>(nameSize), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, &wideName[0], nameSize);
    DWORD type = 0, size = 0;
    LONG rc = RegQueryValueExW(key.handle, wideName.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) {
        Print("missing");
        return 0;
    }
    if (rc != ERROR_SUCCESS) Fail("cannot query value", rc);
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    rc = RegQueryValueExW(key.handle, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &size);
    if (rc != ERROR_SUCCESS) Fail("cannot read value", rc);
    text.resize(text.find(L'\0'));
    Print(Hex(std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t))));
    return 0;
}

// Everyone is refused KEY_SET_VALUE and KEY_CREATE_SUB_KEY (a deny entry comes
// first and wins over the allow entry after it), as administrators too are
// under Windows; Wine running as root checks the descriptor the same way.
int RegDenyWrite(HKEY root, const std::string& path) {
    Key key;
    LONG rc = RegOpenKeyExA(root, path.c_str(), 0, READ_CONTROL | WRITE_DAC, &key.handle);
    if (rc != ERROR_SUCCESS) Fail("cannot open key", rc);
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
        Fail("cannot make the Everyone SID", GetLastError());
    const DWORD aclSize = sizeof(ACL) + 2 * (sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(everyone));
    std::vector<BYTE> aclBytes(aclSize);
    PACL acl = reinterpret_cast<PACL>(aclBytes.data());
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessDeniedAce(acl, ACL_REVISION, KEY_SET_VALUE | KEY_CREATE_SUB_KEY, everyone) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, everyone) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE))
        Fail("cannot build the security descriptor", GetLastError());
    rc = RegSetKeySecurity(key.handle, DACL_SECURITY_INFORMATION, &descriptor);
    FreeSid(everyone);
    if (rc != ERROR_SUCCESS) Fail("cannot set the key's security", rc);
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

// A deadline for one run: every wait inside it ends by then at the latest.
class Deadline {
public:
    explicit Deadline(DWORD ms) : start_(GetTickCount()), ms_(ms) {}
    bool Passed() const { return GetTickCount() - start_ >= ms_; }

private:
    DWORD start_, ms_;
};

// Icons are per-process objects, so the box's icon handle cannot be compared with
// ours. Instead its pixels on screen are compared with each stock icon drawn here.
template <typename Draw>
std::vector<COLORREF> PixelsDrawn(int w, int h, Draw draw) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory, screen);
    std::vector<COLORREF> pixels;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pixels.push_back(GetPixel(memory, i, j));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::vector<COLORREF> Capture(int x, int y, int w, int h) {
    return PixelsDrawn(w, h, [&](HDC memory, HDC screen) {
        BitBlt(memory, 0, 0, w, h, screen, x, y, SRCCOPY);
    });
}

std::vector<COLORREF> Render(HICON icon, COLORREF background, int w, int h) {
    return PixelsDrawn(w, h, [&](HDC memory, HDC) {
        HBRUSH brush = CreateSolidBrush(background);
        RECT all = {0, 0, w, h};
        FillRect(memory, &all, brush);
        DeleteObject(brush);
        DrawIconEx(memory, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    });
}

std::string StockIconLike(const std::vector<COLORREF>& shown, int w, int h) {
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

std::string IconKind(HWND dialog, const Deadline& deadline) {
    HWND iconControl = nullptr;
    for (HWND child : ChildrenOf(dialog)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        DWORD_PTR icon = 0;
        if (_stricmp(ClassOf(child).c_str(), "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
            IsWindowVisible(child) &&
            SendMessageTimeoutA(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon) && icon != 0) {
            iconControl = child;
            break;
        }
    }
    if (!iconControl) return "none";

    RECT rect;
    GetWindowRect(iconControl, &rect);
    int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
    // The box paints itself some time after it shows, later still on a busy machine:
    // the pixels count once two captures in a row agree and look like a stock icon.
    // An icon of some other kind never does, and is "unknown" when time runs out.
    UpdateWindow(dialog);
    std::string kind = "unknown";
    std::vector<COLORREF> last;
    for (Deadline settle(kIconSettleMs); !settle.Passed() && !deadline.Passed(); Sleep(50)) {
        std::vector<COLORREF> shown = Capture(rect.left, rect.top, w, h);
        if (shown == last) {
            kind = StockIconLike(shown, w, h);
            if (kind != "unknown") break;
        }
        last = std::move(shown);
    }
    return kind;
}

// The text as the W service reads it, whatever the ANSI code page can hold.
std::string WideTextOf(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int got = GetWindowTextW(hwnd, &text[0], length + 1);
    return std::string(reinterpret_cast<const char*>(text.data()), sizeof(wchar_t) * (got > 0 ? got : 0));
}

void WaitGone(HWND hwnd, const Deadline& deadline) {
    while (IsWindow(hwnd) && IsWindowVisible(hwnd) && !deadline.Passed()) Sleep(20);
}

void HandleDialog(HWND dialog, const Deadline& deadline) {
    Print("msgbox");
    Print("caption " + Hex(TextOf(dialog)));
    HWND text = GetDlgItem(dialog, kMessageTextId);
    Print("text " + Hex(text ? TextOf(text) : std::string()));
    Print("wtext " + Hex(text ? WideTextOf(text) : std::string()));
    Print("icon " + IconKind(dialog, deadline));
    HWND ok = GetDlgItem(dialog, IDOK);
    if (!ok) Fail("message box has no OK button");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    WaitGone(dialog, deadline);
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

void HandleMainWindow(HWND window, const Deadline& deadline) {
    Print("mainwin");
    Print("caption " + Hex(TextOf(window)));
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
    WaitGone(window, deadline);
}

// The program's visible top-level windows; a message box wins over the main
// window, since it is modal and what the program waits on.
struct Shown {
    DWORD processId;
    HWND dialog = nullptr;
    HWND main = nullptr;
};

BOOL CALLBACK FindShown(HWND hwnd, LPARAM param) {
    auto* shown = reinterpret_cast<Shown*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != shown->processId || !IsWindowVisible(hwnd)) return TRUE;
    if (ClassOf(hwnd) == kDialogClass) {
        shown->dialog = hwnd;
        return FALSE;
    }
    if (!shown->main) shown->main = hwnd;
    return TRUE;
}

std::string Today() {
    char text[80] = {};
    int written = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, sizeof text);
    if (written <= 0) Fail("cannot format today's date", GetLastError());
    return std::string(text, static_cast<size_t>(written - 1));
}

// Wine, busy, now and then fails to start a process at all; one more try.
// Wide, so that a program in a folder the ANSI code page cannot name can be started.
PROCESS_INFORMATION Start(const std::wstring& commandLine) {
    for (int attempt = 0;; ++attempt) {
        std::wstring buffer = commandLine + L'\0';  // CreateProcessW may write into it
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (CreateProcessW(nullptr, &buffer[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                           &startup, &process))
            return process;
        if (attempt == 1) Fail("cannot start process", GetLastError());
        Sleep(500);
    }
}

// Starts the text exactly as the system starts an autostart entry (no application
// name, so the command line itself is split to find the program), and watches the
// program from here: one process for the whole run, rather than one per look.
int Run(const std::wstring& commandLine, DWORD waitMs, DWORD showMs) {
    Deadline deadline(waitMs);
    Print("date " + Hex(Today()));
    PROCESS_INFORMATION process = Start(commandLine);
    // The program goes with this helper, should the suite give up on both.
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job) {
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        AssignProcessToJobObject(job, process.hProcess);
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
        if (deadline.Passed()) {
            Print("running");
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, 5000);
            return 0;
        }
        Shown shown{process.dwProcessId};
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&shown));
        if (!shown.dialog && !shown.main) continue;
        if (showMs) Sleep(showMs);
        if (shown.dialog)
            HandleDialog(shown.dialog, deadline);
        else
            HandleMainWindow(shown.main, deadline);
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    Print("date " + Hex(Today()));
    Print("exit " + std::to_string(code));
    CloseHandle(process.hProcess);
    if (job) CloseHandle(job);
    return 0;
}

// Wine closes a desktop a second after its last process ends, and the next process
// to need a desktop window starts it anew: slow on a busy machine, and the new
// desktop process inherits that process's standard error for its whole life. One
// process holding the desktop for the session avoids both.
int KeepDesktop() {
    if (!GetDesktopWindow()) Fail("no desktop window");
    // A window shown and gone does the one-time set-up of the first one (fonts, the
    // display driver) before any timed run.
    HWND window = CreateWindowExA(0, "STATIC", "warm-up", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    if (!window) Fail("cannot make a window", GetLastError());
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    DestroyWindow(window);
    Print("ready");
    Sleep(INFINITE);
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

DWORD Milliseconds(const std::string& text) {
    char* end = nullptr;
    unsigned long ms = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') Usage();
    return static_cast<DWORD>(ms);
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
    if (command == "reg-set-wide") {
        need(4);
        return RegSetWide(Root(at(1)), Unhex(at(2)), Unhex(at(3)), Unhex(at(4)));
    }
    if (command == "reg-get-wide") {
        need(3);
        return RegGetWide(Root(at(1)), Unhex(at(2)), Unhex(at(3)));
    }
    if (command == "reg-deny-write") {
        need(2);
        return RegDenyWrite(Root(at(1)), Unhex(at(2)));
    }
    if (command == "today") {
        need(0);
        Print(Hex(Today()));
        return 0;
    }
    if (command == "run") {
        if (args.size() != 3 && args.size() != 4) Usage();
        const std::string utf16 = Unhex(at(1));
        const std::wstring commandLine(reinterpret_cast<const wchar_t*>(utf16.data()), utf16.size() / 2);
        return Run(commandLine, Milliseconds(args[2]), args.size() == 4 ? Milliseconds(args[3]) : 0);
    }
    if (command == "hold") {
        need(1);
        return Hold(Unhex(at(1)));
    }
    if (command == "desktop") {
        need(0);
        return KeepDesktop();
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
