#include "console/vlt_app.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "console/terminal_message_box.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/run_loop.h"
#include "engine/text_codec.h"
#include "engine/text_script.h"
#include "functions/install.h"
#include "platform/event_pump.h"
#include "platform/linux/posix_clock.h"

namespace brenvik::console {
namespace {

constexpr const char* kUsage =
    "usage: vlt SCRIPT [ARGS...]\n"
    "Runs a Brenvik script in the terminal: INFO prints to standard output, WARN to standard\n"
    "error. The exit status is 0, the script's error code (1..21), or 254 when stopped.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

bool ReadFile(const std::string& path, std::string& bytes, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        why = std::strerror(errno);
        return false;
    }
    bytes = buf.str();
    return true;
}

class NoEvents final : public platform::EventPump {
public:
    void processPending() override {}
};

}  // namespace

std::string JoinCommandLine(const std::vector<std::string>& args) {
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) line.push_back(' ');
        const std::string& a = args[i];
        if (a.empty() || a.find(' ') != std::string::npos) {
            line += '"' + a + '"';
        } else {
            line += a;
        }
    }
    return line;
}

int RunVlt(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err) {
    if (args.empty()) {
        std::fputs(kUsage, err);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kUsage, out);
        return 0;
    }
    if (args[0] == "--version") {
        std::fprintf(out, "vlt (Brenvik) %s\n", BRENVIK_VERSION);
        return 0;
    }
    if (args[0].size() > 1 && args[0][0] == '-' && args[0] != "--") {
        std::fprintf(err, "vlt: unknown option '%s'\n%s", args[0].c_str(), kUsage);
        return kExitUsage;
    }
    std::vector<std::string> words(args[0] == "--" ? args.begin() + 1 : args.begin(), args.end());
    if (words.empty()) {
        std::fputs(kUsage, err);
        return kExitUsage;
    }
    const std::string& path = words[0];
    std::string bytes;
    std::string why;
    if (!ReadFile(path, bytes, why)) {
        std::fprintf(err, "vlt: cannot read script '%s': %s\n", path.c_str(), why.c_str());
        return kExitNoInput;
    }

    engine::TextScript script = engine::TextScript::FromBytes(bytes);
    TerminalMessageBox messageBox(in, out, err);
    NoEvents events;
    platform::PosixClock clock;
    engine::Platform services;
    services.messageBox = &messageBox;
    services.events = &events;
    services.clock = &clock;
    engine::Engine e(services, script);
    functions::Install(e);
    e.state.interactive = false;
    e.scriptFileName = engine::TextFromUtf8(path);
    e.programCommandLine = engine::TextFromUtf8(JoinCommandLine(words));

    engine::RunLoop(e, true);

    const int code = e.state.errorCode;
    if (code > 0) {
        const int n = code <= engine::kLastRealError ? e.state.currentLine - 1 : e.state.currentLine;
        engine::Text line;
        if (n >= 0 && n < script.lineCount()) script.readLine(n, line);
        std::fprintf(err, "%s:%d: %.*s\n%s\n", path.c_str(), n + 1,
                     static_cast<int>(engine::ErrorMessage(code).size()),
                     engine::ErrorMessage(code).data(),
                     engine::EncodeUtf8(engine::TrimBlanks(line.view()).view()).c_str());
    }
    return code;
}

}  // namespace brenvik::console
