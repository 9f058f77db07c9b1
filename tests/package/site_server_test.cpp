// The web page's server of `./hanvelo.sh web` (tools/serve_site.py): the port asked for, or the
// next free one above a port that is taken; its first line says the address it serves, and
// that address serves the folder. A port that cannot be had ends it with a message, not a trace.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A listening socket on a port of 127.0.0.1 that the system chose: a port that is taken.
class TakenPort {
  public:
    TakenPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
            ADD_FAILURE() << "no port to take";
        }
        port_ = ntohs(a.sin_port);
    }
    ~TakenPort() { ::close(fd_); }
    TakenPort(const TakenPort&) = delete;
    TakenPort& operator=(const TakenPort&) = delete;
    int port() const { return port_; }

  private:
    int fd_;
    int port_ = 0;
};

// Reads from fd until a newline, end of file or 10 s without output.
std::string readLine(int fd) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 10000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

std::string readAll(int fd) {
    std::string all;
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    ssize_t got = 0;
    while (::poll(&p, 1, 10000) == 1 && (got = ::read(fd, buffer, sizeof buffer)) > 0) {
        all.append(buffer, static_cast<std::size_t>(got));
    }
    return all;
}

// The server started on the folder with the port argument; its standard output and error.
struct Server {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

Server start(const std::string& folder, const std::string& port) {
    int out[2], err[2];
    Server s;
    if (::pipe(out) != 0 || ::pipe(err) != 0) return s;
    s.pid = ::fork();
    if (s.pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        const std::string tool = std::string(HANVELO_SOURCE_DIR) + "/tools/serve_site.py";
        ::execlp("python3", "python3", tool.c_str(), folder.c_str(), port.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    s.out = out[0];
    s.err = err[0];
    return s;
}

// Ends the server as Ctrl+C does and returns its exit code.
int finish(Server& s, bool interrupt) {
    if (interrupt) ::kill(s.pid, SIGINT);
    int status = 0;
    ::waitpid(s.pid, &status, 0);
    ::close(s.out);
    ::close(s.err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The body of an HTTP GET of path on the port.
std::string get(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            reply = readAll(fd);
        }
    }
    ::close(fd);
    const std::size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? "" : reply.substr(body + 4);
}

// The port of "serving the web page on http://127.0.0.1:PORT/ ...", or 0.
int servedPort(const std::string& line) {
    const std::string lead = "serving the web page on http://127.0.0.1:";
    if (line.rfind(lead, 0) != 0) return 0;
    return std::atoi(line.c_str() + lead.size());
}

class SiteServer : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("hanvelo-site-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "index.html") << "<p>page</p>\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(SiteServer, ServesOnTheNextFreePortAboveATakenOne) {
    const TakenPort taken;
    Server s = start(folder, std::to_string(taken.port()) + "+");
    const std::string line = readLine(s.out);
    const int port = servedPort(line);
    EXPECT_GT(port, taken.port()) << line;
    EXPECT_NE(line.find("(" + std::to_string(taken.port()) + " is taken)"), std::string::npos)
        << line;
    EXPECT_EQ(get(port, "/"), "<p>page</p>\n");
    EXPECT_EQ(finish(s, true), 0) << readAll(s.err);
}

TEST_F(SiteServer, ServesOnTheFreePortAskedFor) {
    int free = 0;
    {
        const TakenPort probe;  // a port the system just handed out, free again once closed
        free = probe.port();
    }
    Server s = start(folder, std::to_string(free));
    const std::string line = readLine(s.out);
    EXPECT_EQ(servedPort(line), free) << line;
    EXPECT_EQ(line.find("is taken"), std::string::npos) << line;
    EXPECT_EQ(get(free, "/index.html"), "<p>page</p>\n");
    EXPECT_EQ(finish(s, true), 0);
}

TEST_F(SiteServer, RefusesATakenOrWrongPortWithAMessage) {
    const TakenPort taken;
    const struct {
        std::string port;
        int code;
        std::string says;
    } cases[] = {
        {std::to_string(taken.port()), 1, "port " + std::to_string(taken.port()) + " is taken"},
        {"eighty", 2, "not a port number"},
        {"70000", 2, "not a port number"},
    };
    for (const auto& c : cases) {
        Server s = start(folder, c.port);
        const std::string err = readAll(s.err);
        EXPECT_EQ(readAll(s.out), "") << c.port;
        EXPECT_EQ(finish(s, false), c.code) << c.port << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.port << ": " << err;
        EXPECT_EQ(err.find("Traceback"), std::string::npos) << c.port << ": " << err;
    }
}

}  // namespace
