#include "platform.h"

#ifdef _WIN32

#include <cstdlib>

// The C runtime keeps descriptors 0 to 2 reserved even without a console,
// and a write to a broken pipe fails without a signal; there is no file-size
// limit.
void prepareProcess() {}

void waitForKey()
{
    static_cast<void>(std::system("pause"));
}

#else

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios savedMode;
termios keyMode;
// Whether this process has set key mode and not yet put the found mode
// back. It changes only while the handled signals are blocked, so a
// handler never finds it out of step with what this process did.
volatile std::sig_atomic_t keyModeSet = 0;
// Set by SIGCONT: the process was stopped, and a shell may have put its own
// mode back meanwhile.
volatile std::sig_atomic_t continued = 0;
sigset_t handledSignals;
// The signal masks of the wait: the caller's, while it polls; with SIGCONT
// blocked, elsewhere, so that a continue that comes between two calls still
// ends the next poll; with the handled signals blocked instead, while it sets
// a mode.
sigset_t pollingMask;
sigset_t waitingMask;
sigset_t settingMask;
struct sigaction restoringAction;
struct sigaction continuingAction;
struct sigaction previousActions[NSIG];
struct sigaction previousContinue;
// Every standard signal that can be caught and whose default action ends the
// process (with or without a core dump), and the stop that Ctrl-Z sends; the
// real-time signals SIGRTMIN to SIGRTMAX follow. SIGKILL cannot be caught,
// nor can 32 and 33, which the C library keeps below SIGRTMIN; SIGPIPE and
// SIGXFSZ are ignored from the start. SIGTTIN and SIGTTOU are left alone: a
// background wait stops before it changes the mode, and the wait sets key
// mode again after any stop.
const int restoredSignals[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                               SIGBUS,    SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM,
                               SIGTERM,   SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
                               SIGSTKFLT,
#endif
#ifdef SIGPWR
                               SIGPWR,
#endif
                               SIGTSTP};

template <typename F> void forEachRestoredSignal(F f)
{
    for (const int sig : restoredSignals)
        f(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < NSIG; ++sig)
        f(sig);
}

// Puts back the mode the wait found. With SIGTTOU blocked, a process outside
// the terminal's foreground process group may do so without being stopped.
void restoreMode()
{
    sigset_t ttou;
    sigset_t old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &savedMode) == 0)
        keyModeSet = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Sends sig again with its default action, as to a program that never
// caught it.
void raiseDefault(int sig)
{
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    static_cast<void>(raise(sig));
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

// Puts the terminal back, when this process set key mode, before the signal
// takes its default course; the other handled signals wait until the
// handler ends. Only a stop returns from raise(), once the process is
// continued or at once when the stop is discarded (as in an orphaned process
// group); the SIGCONT raised then ends the wait's next poll, which sets key
// mode again.
extern "C" void restoreAndRaise(int sig)
{
    const int savedErrno = errno;
    if (keyModeSet)
        restoreMode();
    raiseDefault(sig);
    sigaction(sig, &restoringAction, nullptr);
    static_cast<void>(raise(SIGCONT));
    errno = savedErrno;
}

// Notes a continue; the call that it interrupts (a poll, or a change of mode
// that stopped outside the foreground) ends, as SIGCONT's action restarts
// nothing.
extern "C" void noteContinue(int /*sig*/)
{
    continued = 1;
}

// Sets mode, key mode or not, with the handled signals blocked, so that a
// signal that comes meanwhile finds keyModeSet as the terminal is, and again
// when a stop came meanwhile. Outside the foreground process group the change
// stops the process until it is brought there, as in any program; a signal
// that ended it meanwhile gets in when SIGCONT interrupts the change.
bool setMode(const termios &mode, std::sig_atomic_t isKeyMode)
{
    int result = 0;
    do {
        sigprocmask(SIG_SETMASK, &settingMask, nullptr);
        continued = 0;
        result = tcsetattr(STDIN_FILENO, TCSANOW, &mode);
        if (result == 0)
            keyModeSet = isKeyMode;
        sigprocmask(SIG_SETMASK, &waitingMask, nullptr);
    } while (result == 0 ? continued != 0 : errno == EINTR);
    return result == 0;
}

// Reads one byte of standard input, waiting at most ms milliseconds for it
// (for ever when ms is -1): 1 when it came, 0 when none came, -1 when a
// signal interrupted the wait.
int readByte(unsigned char &byte, int ms)
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const timespec limit{0, ms * 1000000L};
    const int ready = ppoll(&p, 1, ms < 0 ? nullptr : &limit, &pollingMask);
    const ssize_t n = ready > 0 ? read(STDIN_FILENO, &byte, 1) : ready;
    if (n < 0 && errno == EINTR)
        return -1;
    return n == 1 ? 1 : 0;
}

// The next byte of a key press, or -1: the rest of a key press arrives with
// its first byte, so 100 ms is plenty. After a stop, in key mode again.
int followingByte()
{
    unsigned char byte = 0;
    int got = readByte(byte, 100);
    while (got < 0) {
        setMode(keyMode, 1);
        got = readByte(byte, 100);
    }
    return got > 0 ? byte : -1;
}

// Consumes the bytes that a key press sends after its first: the rest of an
// escape sequence (ESC [ or ESC O, parameter bytes and a final byte; the
// Linux console's ESC [ [ and a letter; ESC and a key for Alt), of a UTF-8
// character, or of a double-byte character (Big5, GBK, Shift-JIS, EUC) whose
// first byte is one that cannot begin a UTF-8 character. ESC with nothing
// after it is the Escape key.
void readRestOfKey(int first)
{
    int c = first;
    if (c == 0x1B) {
        c = followingByte();
        if (c == 0x1B)
            c = followingByte();
        if (c == '[' || c == 'O') {
            const int intro = c;
            c = followingByte();
            if (intro == '[' && c == '[')
                c = followingByte();
            while (c >= 0x20 && c <= 0x3F)
                c = followingByte();
            return;
        }
    }
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0x80 ? 1 : 0;
    while (more-- > 0 && (followingByte() & 0xC0) == 0x80) {
    }
}

// Catches the handled signals and SIGCONT for the wait, and blocks SIGCONT
// but while the wait polls or sets a mode. A handler that puts the terminal
// back blocks every other handled signal and SIGCONT, so none runs between
// the restore and the end.
void installActions()
{
    sigprocmask(SIG_BLOCK, nullptr, &pollingMask);
    waitingMask = pollingMask;
    sigaddset(&waitingMask, SIGCONT);
    settingMask = pollingMask;
    sigemptyset(&handledSignals);
    forEachRestoredSignal([](int sig) {
        sigaddset(&handledSignals, sig);
        sigaddset(&settingMask, sig);
    });
    sigprocmask(SIG_SETMASK, &waitingMask, nullptr);
    restoringAction.sa_handler = restoreAndRaise;
    restoringAction.sa_flags = SA_RESTART;
    restoringAction.sa_mask = handledSignals;
    sigaddset(&restoringAction.sa_mask, SIGCONT);
    // Only a signal left to its default action is taken: one that the caller
    // ignored stays ignored, as it would in a program that never caught it.
    forEachRestoredSignal([](int sig) {
        sigaction(sig, nullptr, &previousActions[sig]);
        if (previousActions[sig].sa_handler == SIG_DFL)
            sigaction(sig, &restoringAction, nullptr);
    });
    continuingAction.sa_handler = noteContinue;
    continuingAction.sa_flags = 0;
    sigemptyset(&continuingAction.sa_mask);
    sigaction(SIGCONT, &continuingAction, &previousContinue);
}

// Gives each signal back the action and the mask it had before the wait.
void restoreActions()
{
    forEachRestoredSignal([](int sig) { sigaction(sig, &previousActions[sig], nullptr); });
    sigaction(SIGCONT, &previousContinue, nullptr);
    sigprocmask(SIG_SETMASK, &pollingMask, nullptr);
}

// Reads one key press, all the bytes it sends, from a terminal in
// non-canonical mode without echo, so none of them reach the next reader.
void readKey()
{
    if (tcgetattr(STDIN_FILENO, &savedMode) != 0)
        return;
    keyMode = savedMode;
    keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keyMode.c_cc[VMIN] = 1;
    keyMode.c_cc[VTIME] = 0;

    installActions();
    unsigned char key = 0;
    int got = -1;
    while (got < 0 && setMode(keyMode, 1))
        got = readByte(key, -1);
    if (got > 0)
        readRestOfKey(key);
    // Like key mode, this waits for the foreground rather than change the
    // mode under the shell that holds the terminal.
    if (keyModeSet)
        setMode(savedMode, 0);
    restoreActions();
}

} // namespace

void prepareProcess()
{
    int fd;
    do
        fd = open("/dev/null", O_RDWR);
    while (fd >= 0 && fd <= STDERR_FILENO);
    if (fd > STDERR_FILENO)
        close(fd);
    static_cast<void>(signal(SIGPIPE, SIG_IGN));
    static_cast<void>(signal(SIGXFSZ, SIG_IGN));
}

void waitForKey()
{
    std::cout << "Press any key to continue . . . " << std::flush;
    if (isatty(STDIN_FILENO))
        readKey();
    std::cout << std::endl;
}

#endif
