// Processes, programs on the search path, signals and usage figures, each
// checked against the system's own tools (pidof, which, ps) on children
// this test starts.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "MediaTools.h"
#include "hmx_core.h"
#include "hmxutil_process.h"

namespace {

using hmxtest::RunCommand;
using hmxtest::ScratchDir;
namespace fs = std::filesystem;

std::string Trim(std::string s)
{
    while (!s.empty() && isspace((unsigned char)s.back()))
        s.pop_back();
    return s;
}

// A program under a name no other process has, so that look-ups by name
// find only the child of this test (both build trees run these at once).
std::string UniqueCopy(const ScratchDir &dir, const std::string &from, const std::string &stem)
{
    const std::string path = dir.file(stem + std::to_string(getpid()));
    fs::copy_file(from, path);
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    return path;
}

// Waits for a child and returns its status.
int Reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

bool Alive(pid_t pid)
{
    return kill(pid, 0) == 0;
}

TEST(ProcessRun, WaitsAndReturnsTheExitCode)
{
    ScratchDir dir("proc");
    std::ofstream(dir.file("exit3.sh")) << "exit 3\n";
    std::ofstream(dir.file("term.sh")) << "kill -TERM $$\n";
    struct Case {
        const char *program;
        std::string argument;
        int code;
    } cases[] = {
        {"true", "", 0},
        {"false", "", 1},
        {"sh", dir.file("exit3.sh"), 3},
        {"sh", dir.file("term.sh"), 128 + SIGTERM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program + (" " + c.argument));
        pid_t pid = 0;
        int code = -7;
        EXPECT_EQ(HMXUtil_ProcessRun(c.program, c.argument.empty() ? nullptr : c.argument.c_str(),
                                     1, &pid, &code),
                  1);
        EXPECT_GT(pid, 0);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1); // already reaped
    }
}

TEST(ProcessRun, PassesTheArgumentAsOneWordWithoutAShell)
{
    ScratchDir dir("proc");
    const std::string name = dir.file("a b;touch c $(x)");
    int code = -1;
    ASSERT_EQ(HMXUtil_ProcessRun("touch", name.c_str(), 1, nullptr, &code), 1);
    EXPECT_EQ(code, 0);
    std::vector<std::string> files;
    for (auto &e : fs::directory_iterator(dir.path()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>({"a b;touch c $(x)"}));
}

TEST(ProcessRun, WithoutWaitLeavesTheChildToTheCaller)
{
    pid_t pid = 0;
    ASSERT_EQ(HMXUtil_ProcessRun("false", nullptr, 0, &pid, nullptr), 1);
    ASSERT_GT(pid, 0);
    int status = Reap(pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(ProcessRun, MissingProgramIsNotStarted)
{
    pid_t pid = 0;
    EXPECT_EQ(HMXUtil_ProcessRun("hmx-no-such-program", nullptr, 1, &pid, nullptr), 0);
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(HMXUtil_ProcessRun(nullptr, nullptr, 1, &pid, nullptr), 0);
    EXPECT_EQ(HMXUtil_ProcessRun("/nonexistent/true", nullptr, 1, &pid, nullptr), 0);
}

TEST(ProcessWhich, AgreesWithWhich)
{
    ScratchDir dir("proc");
    std::ofstream(dir.file("hmxexec")) << "#!/bin/sh\n";
    fs::permissions(dir.file("hmxexec"), fs::perms::owner_all);
    std::ofstream(dir.file("hmxplain")) << "data\n";
    fs::create_directory(dir.file("hmxdir"));
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
    struct Case {
        std::string name;
        int found;
    } cases[] = {
        {"sh", 1},           {"ls", 1},
        {"hmxexec", 1},      {"hmxplain", 0},
        {"hmxdir", 0},       {"hmx-no-such-program", 0},
        {"/bin/sh", 1},      {"/etc/passwd", 0},
        {dir.file("hmxexec"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HMXUtil_ProcessWhich(c.name.c_str()), c.found);
        const bool whichFound = !Trim(RunCommand({"which", c.name}).out).empty();
        EXPECT_EQ(whichFound, c.found == 1);
    }
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(HMXUtil_ProcessWhich(nullptr), 0);
    EXPECT_EQ(HMXUtil_ProcessWhich(""), 0);
}

TEST(ProcessPID, FindsATestChildAsPidofDoes)
{
    ScratchDir dir("proc");
    // one name the kernel keeps whole, one longer than its 15 characters
    for (const std::string stem : {"hmxslp", "hmx_sleeper_with_a_long_name_"}) {
        SCOPED_TRACE(stem);
        const std::string path = UniqueCopy(dir, "/bin/sleep", stem);
        const std::string name = fs::path(path).filename().string();
        EXPECT_EQ(HMXUtil_ProcessPID(name.c_str()), 0);
        pid_t pid = 0;
        ASSERT_EQ(HMXUtil_ProcessRun(path.c_str(), "30", 0, &pid, nullptr), 1);
        // the child is found once it has become the program
        pid_t found = 0;
        for (int i = 0; i < 200 && found == 0; i++) {
            found = HMXUtil_ProcessPID(name.c_str());
            if (!found)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(found, pid);
        EXPECT_EQ(Trim(RunCommand({"pidof", name}).out), std::to_string(pid));
        EXPECT_EQ(HMXUtil_ProcessPID(path.c_str()), pid);
        EXPECT_EQ(HMXUtil_ProcessPID(name.substr(0, name.size() - 1).c_str()), 0);

        EXPECT_EQ(HMXUtil_ProcessKill(name.c_str(), 0), 1);
        int status = Reap(pid);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_EQ(HMXUtil_ProcessPID(name.c_str()), 0);
        EXPECT_EQ(Trim(RunCommand({"pidof", name}).out), "");
    }
    EXPECT_EQ(HMXUtil_ProcessPID(nullptr), 0);
}

TEST(ProcessKill, NothingToKill)
{
    EXPECT_EQ(HMXUtil_ProcessKill("hmx-no-such-program", 0), 0);
    // ids of 0 and below would signal groups or every process
    EXPECT_EQ(HMXUtil_ProcessKill(nullptr, 0), 0);
    EXPECT_EQ(HMXUtil_ProcessKill(nullptr, -1), 0);
}

TEST(ProcessKill, ByIdAndAZombie)
{
    pid_t pid = 0;
    ASSERT_EQ(HMXUtil_ProcessRun("sleep", "30", 0, &pid, nullptr), 1);
    EXPECT_EQ(HMXUtil_ProcessKill(nullptr, pid), 1);
    EXPECT_EQ(WTERMSIG(Reap(pid)), SIGTERM);
    // gone altogether: no such process, nothing left to do
    EXPECT_EQ(HMXUtil_ProcessKill(nullptr, pid), 1);

    // a zombie is not running: the look-up skips it, a signal by id reaches it
    ScratchDir dir("proc");
    const std::string path = UniqueCopy(dir, "/bin/true", "hmxzmb");
    ASSERT_EQ(HMXUtil_ProcessRun(path.c_str(), nullptr, 0, &pid, nullptr), 1);
    siginfo_t info;
    ASSERT_EQ(waitid(P_PID, pid, &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(HMXUtil_ProcessPID(fs::path(path).filename().c_str()), 0);
    EXPECT_EQ(HMXUtil_ProcessKill(nullptr, pid), 1);
    Reap(pid);
}

TEST(ProcessKill, ByNameOnlyTheCallersOwnProcesses)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a process of another user needs root to start";
    const std::string name = "hmxo" + std::to_string(getpid());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        prctl(PR_SET_NAME, name.c_str());
        for (;;)
            pause();
    }
    pid_t found = 0;
    for (int i = 0; i < 200 && found == 0; i++) {
        found = HMXUtil_ProcessPID(name.c_str());
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(found, child); // seen, whoever owns it
    EXPECT_EQ(HMXUtil_ProcessKill(name.c_str(), 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Alive(child));
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0);
    kill(child, SIGKILL);
    Reap(child);
}

std::atomic<int> g_caught{0};
std::atomic<int> g_earlier{0};
void Catch(int)
{
    g_caught++;
}
void Earlier(int)
{
    g_earlier++;
}

TEST(Signals, RegisterAndRestoreEverySignalNumber)
{
    for (int sig = 1; sig < NSIG; sig++) {
        SCOPED_TRACE(sig);
        struct sigaction before;
        // the platform keeps some numbers to itself (SIGKILL, SIGSTOP, and
        // glibc's two below SIGRTMIN); those are refused, the rest work
        const bool settable =
            sigaction(sig, nullptr, &before) == 0 && sig != SIGKILL && sig != SIGSTOP;
        ASSERT_EQ(HMXUtil_RegSigHandler(sig, HMXUtil_Signal_Func), settable ? 0 : -1);
        if (!settable)
            continue;
        struct sigaction now;
        sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, &HMXUtil_Signal_Func);
        EXPECT_EQ(HMXUtil_UnRegSigHandler(sig), 0);
        sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, before.sa_handler);
        // glibc adds its restorer flag whenever it installs an action
        const int restorer = 0x04000000;
        EXPECT_EQ(now.sa_flags & ~restorer, before.sa_flags & ~restorer);
    }
    for (int sig : {0, -1, NSIG, NSIG + 1, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(sig);
        EXPECT_EQ(HMXUtil_RegSigHandler(sig, HMXUtil_Signal_Func), -1);
        EXPECT_EQ(HMXUtil_UnRegSigHandler(sig), -1);
    }
}

TEST(Signals, TheEarlierHandlerComesBack)
{
    struct sigaction earlier = {};
    earlier.sa_handler = Earlier;
    struct sigaction original;
    ASSERT_EQ(sigaction(SIGUSR2, &earlier, &original), 0);
    ASSERT_EQ(HMXUtil_RegSigHandler(SIGUSR2, Catch), 0);
    raise(SIGUSR2);
    EXPECT_EQ(g_caught, 1);
    EXPECT_EQ(g_earlier, 0);
    ASSERT_EQ(HMXUtil_UnRegSigHandler(SIGUSR2), 0);
    raise(SIGUSR2);
    EXPECT_EQ(g_caught, 1);
    EXPECT_EQ(g_earlier, 1);
    sigaction(SIGUSR2, &original, nullptr);
}

TEST(Usage, PlaceholdersAndTheProcessorCount)
{
    HMXUsageCpu *cpu = HMXUTIL_UsageCpuOpen();
    ASSERT_NE(cpu, nullptr);
    int untouched = 42;
    EXPECT_EQ(HMXUTIL_UsageCpuGet(cpu, &untouched), 1);
    EXPECT_EQ(HMXUTIL_UsageCpuGetMulti(cpu, &untouched), 1);
    EXPECT_EQ(untouched, 42);
    HMXUTIL_UsageCpuClose(cpu);
    HMXUTIL_UsageCpuClose(nullptr);
    EXPECT_EQ(HMXUTIL_UsageMemOpen(), 1);
    EXPECT_EQ(HMXUTIL_UsageMemAdd(), 1);
    EXPECT_EQ(HMXUTIL_UsageMemPrint(), 1);
    HMXUTIL_UsageMemClose();
    EXPECT_EQ(HMXUtil_TimerNew(), 0);
    EXPECT_EQ(HMXUtil_TimerFree(), 0);
    EXPECT_EQ(HMXUTIL_UsageTaskOpen(nullptr), nullptr);
    EXPECT_EQ(HMXUTIL_UsageTaskOpen("hmx-no-such-program"), nullptr);
    HMXUsageTaskResult result;
    EXPECT_EQ(HMXUTIL_UsageTaskGet(nullptr, &result), 0);
}

// ps's names of the threads of pid, in thread id order.
std::vector<std::string> ThreadNames(pid_t pid)
{
    auto r = RunCommand({"ps", "-L", "-o", "tid=,comm=", "-p", std::to_string(pid)});
    std::vector<std::string> names;
    std::istringstream in(r.out);
    long tid;
    std::string name;
    while (in >> tid >> name)
        names.push_back(name);
    return names;
}

// ps's CPU figure of the whole process: percent of one processor over its
// life. (procps 4.0 gives every thread of ps -L the process's figure, so
// the split between threads is checked by what each thread does.)
double PsProcessCpu(pid_t pid)
{
    auto r = RunCommand({"ps", "-o", "pcpu=", "-p", std::to_string(pid)});
    return std::stod(r.out);
}

void WaitForThreads(pid_t pid, const std::vector<std::string> &names)
{
    for (int i = 0; i < 300 && ThreadNames(pid) != names; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ThreadNames(pid), names);
}

TEST(Usage, ThreadSharesAgainstPs)
{
    ScratchDir dir("proc");
    const std::string path = UniqueCopy(dir, HMX_USAGE_CHILD, "hmxuse");
    pid_t pid = 0;
    ASSERT_EQ(HMXUtil_ProcessRun(path.c_str(), nullptr, 0, &pid, nullptr), 1);
    struct Child {
        pid_t pid;
        ~Child()
        {
            if (pid > 0) {
                kill(pid, SIGKILL);
                Reap(pid);
            }
        }
    } child{pid};
    WaitForThreads(pid, {"hmxrest", "hmxspin"});

    HMXUsageTask *task = HMXUTIL_UsageTaskOpen(fs::path(path).filename().c_str());
    ASSERT_NE(task, nullptr);
    HMXUsageTaskResult result;
    EXPECT_EQ(HMXUTIL_UsageTaskGet(task, &result), 1); // the first reading
    EXPECT_EQ(result.count, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_EQ(HMXUTIL_UsageTaskGet(task, &result), 1);
    const double psCpu = PsProcessCpu(pid);
    const std::vector<std::string> names = ThreadNames(pid);
    ASSERT_EQ(result.count, 2);
    ASSERT_EQ(names.size(), 2u);
    // shares are of all processors; ps gives percent of one
    const double processors = (double)sysconf(_SC_NPROCESSORS_ONLN);
    double sum = 0;
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(names[i]);
        const HMXUsageThread &t = result.thread[i];
        EXPECT_EQ(std::string(t.name), names[i]);
        EXPECT_NEAR(t.total, t.user + t.system, 0.01);
        sum += t.total;
    }
    EXPECT_NEAR(sum * processors, psCpu, 35.0);
    // the spinner works in user space; the sleeper hardly at all
    const HMXUsageThread &rest = result.thread[0], &spin = result.thread[1];
    EXPECT_GT(spin.total * processors, 30.0);
    EXPECT_GT(spin.user, spin.system);
    EXPECT_LT(rest.total * processors, 5.0);

    // a new thread resets the watch: one call reports it, the next reads anew
    kill(pid, SIGUSR1);
    WaitForThreads(pid, {"hmxrest", "hmxspin", "hmxextra"});
    EXPECT_EQ(HMXUTIL_UsageTaskGet(task, &result), 0);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(HMXUTIL_UsageTaskGet(task, &result), 1);
    EXPECT_EQ(result.count, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(HMXUTIL_UsageTaskGet(task, &result), 1);
    ASSERT_EQ(result.count, 3);
    // /proc lists threads by id, which need not follow their start once ids wrap
    bool extra = false;
    for (int i = 0; i < result.count; i++)
        extra = extra || std::string(result.thread[i].name) == "hmxextra";
    EXPECT_TRUE(extra);

    // the process gone
    kill(pid, SIGKILL);
    Reap(pid);
    child.pid = 0; // nothing left for the guard
    EXPECT_EQ(HMXUTIL_UsageTaskGet(task, &result), 0);
    EXPECT_EQ(HMXUTIL_UsageTaskGet(nullptr, &result), 0);
    EXPECT_EQ(HMXUTIL_UsageTaskGet(task, nullptr), 0);
    HMXUTIL_UsageTaskClose(task);
}

} // namespace
