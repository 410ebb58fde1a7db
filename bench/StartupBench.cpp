// Start-up time, idle memory and idle CPU of the program under a private Xvfb, beside the
// floor window program, measured from outside the processes. Each sample is a fresh
// process, so this is a plain program rather than a Google Benchmark.
//
//   startup_bench [--rounds N] [--program PATH] [--floor PATH]

#include "StartupWatch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace blanktext::bench {

namespace {

using namespace std::chrono_literals;

constexpr auto kFrameTimeout = 10s;
// Time for the process to finish its start-up work before its memory is read.
constexpr auto kSettle = 500ms;
// While nothing happens the process must sleep: its CPU time over this span stays put.
constexpr auto kIdleSpan = 2s;
constexpr double kTarget = 1.3;

struct Sample {
    double startup_ms = 0;
    long rss_kib = 0;
    double idle_cpu_ms = 0;
    long idle_wakeups = 0;
    char state = '?';
    std::string wchan;
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// A number field of /proc/PID/status, such as VmRSS (in KiB).
long StatusField(pid_t pid, const std::string& field)
{
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    const std::string key = field + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return 0;
}

// The time on a CPU of all the process's threads, in nanoseconds.
double CpuNanoseconds(pid_t pid)
{
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        total += std::strtod(ReadFile(task.path() / "schedstat").c_str(), nullptr);
    return total;
}

// The scheduler state of the main thread: S while it sleeps.
char ProcessState(pid_t pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end_of_name = stat.rfind(')');
    return end_of_name == std::string::npos || end_of_name + 2 >= stat.size() ? '?' : stat[end_of_name + 2];
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A private X server, so that nothing else on the display disturbs the watch.
class PrivateXvfb {
public:
    PrivateXvfb()
    {
        int channel[2];
        if (pipe(channel) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(channel[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            const std::string descriptor = std::to_string(channel[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1920x1080x24", "-br",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(channel[1]);
        std::string number;
        char c;
        while (read(channel[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(channel[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    ~PrivateXvfb()
    {
        if (m_pid > 0)
            Stop(m_pid);
    }

    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

std::optional<Sample> RunOnce(const std::string& program, const std::string& display, DisplayWatch& watch)
{
    watch.Reset();
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return std::nullopt;
    Clock::time_point seen;
    if (!watch.WaitForFirstFrame(start + kFrameTimeout, seen)) {
        std::fprintf(stderr, "%s showed no painted frame within %lld s\n", program.c_str(),
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kFrameTimeout).count()));
        Stop(pid);
        return std::nullopt;
    }
    Sample sample;
    sample.startup_ms = std::chrono::duration<double, std::milli>(seen - start).count();
    std::this_thread::sleep_for(kSettle);
    sample.rss_kib = StatusField(pid, "VmRSS");
    const double cpu_before = CpuNanoseconds(pid);
    const long switches_before = StatusField(pid, "voluntary_ctxt_switches");
    std::this_thread::sleep_for(kIdleSpan);
    sample.idle_cpu_ms = (CpuNanoseconds(pid) - cpu_before) / 1e6;
    // Each time the main thread wakes from its wait and sleeps again counts one switch.
    sample.idle_wakeups = StatusField(pid, "voluntary_ctxt_switches") - switches_before;
    sample.state = ProcessState(pid);
    sample.wchan = ReadFile("/proc/" + std::to_string(pid) + "/wchan");
    Stop(pid);
    return sample;
}

template <typename Value>
Value Median(std::vector<Value> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Summary {
    double startup_ms;
    double startup_min_ms;
    long rss_kib;
    // The most that any run did while idle: if this is zero, every run slept throughout.
    double idle_cpu_ms;
    long idle_wakeups;
    std::string state;
};

Summary Summarise(const std::vector<Sample>& samples)
{
    std::vector<double> startup;
    std::vector<long> rss;
    Summary summary{};
    int asleep = 0;
    for (const Sample& sample : samples) {
        startup.push_back(sample.startup_ms);
        rss.push_back(sample.rss_kib);
        summary.idle_cpu_ms = std::max(summary.idle_cpu_ms, sample.idle_cpu_ms);
        summary.idle_wakeups = std::max(summary.idle_wakeups, sample.idle_wakeups);
        asleep += sample.state == 'S' ? 1 : 0;
    }
    summary.startup_ms = Median(startup);
    summary.startup_min_ms = *std::min_element(startup.begin(), startup.end());
    summary.rss_kib = Median(rss);
    summary.state = std::to_string(asleep) + "/" + std::to_string(samples.size()) + " asleep";
    const std::string& wchan = samples.back().wchan;
    if (!wchan.empty() && wchan != "0")
        summary.state.append(", in ").append(wchan);
    return summary;
}

void PrintHeader()
{
    std::printf("%-10s %9s %9s %9s %9s %9s   %s\n", "", "start ms", "min ms", "RSS MiB", "idle CPU", "wakeups",
                "after 2 s idle");
    std::printf("%-10s %9s %9s %9s %9s %9s\n", "", "(median)", "", "(median)", "ms (max)", "(max)");
}

void PrintRow(const char* name, const Summary& summary)
{
    std::printf("%-10s %9.1f %9.1f %9.1f %9.3f %9ld   %s\n", name, summary.startup_ms, summary.startup_min_ms,
                static_cast<double>(summary.rss_kib) / 1024.0, summary.idle_cpu_ms, summary.idle_wakeups,
                summary.state.c_str());
}

void PrintRatio(const char* what, double ratio)
{
    std::printf("%-28s %6.2f x   (target %.1f x: %s)\n", what, ratio, kTarget, ratio <= kTarget ? "met" : "missed");
}

}

}

int main(int argc, char** argv)
{
    using namespace blanktext::bench;
    int rounds = 10;
    std::string program = BLANKTEXT_PROGRAM;
    std::string floor_program = BLANKTEXT_FLOOR_PROGRAM;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--program")
            program = argv[i + 1];
        else if (option == "--floor")
            floor_program = argv[i + 1];
    }

    PrivateXvfb server;
    if (server.Name().empty()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 2;
    }
    DisplayWatch watch(server.Name());
    if (!watch.IsOpen()) {
        std::fprintf(stderr, "could not open display %s\n", server.Name().c_str());
        return 2;
    }

    // One run of each first fills the file caches; it is not counted. Then the two take
    // turns, so that a slow spell of the machine hits both alike.
    std::vector<Sample> product_samples, floor_samples;
    for (int round = -1; round < rounds; ++round) {
        auto product = RunOnce(program, server.Name(), watch);
        auto floor = RunOnce(floor_program, server.Name(), watch);
        if (!product || !floor)
            return 1;
        if (round >= 0) {
            product_samples.push_back(*product);
            floor_samples.push_back(*floor);
        }
    }

    const Summary product = Summarise(product_samples);
    const Summary floor = Summarise(floor_samples);
    std::printf("%d rounds on Xvfb %s\n", rounds, server.Name().c_str());
    PrintHeader();
    PrintRow("blanktext", product);
    PrintRow("floor", floor);
    PrintRatio("start-up, median against floor", product.startup_ms / floor.startup_ms);
    PrintRatio("idle resident memory", static_cast<double>(product.rss_kib) / static_cast<double>(floor.rss_kib));
    return 0;
}
