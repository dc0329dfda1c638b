// The POSIX number locale: the user's decimal separator, read without touching the process's
// global locale.
#include "platform/linux/posix_number_locale.h"
#include "tests/support/scoped_env.h"

#include <locale.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <map>
#include <optional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace brenvik::platform {
namespace {

using testing::ScopedEnv;

bool LocaleInstalled(const char* name) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return false;
    freelocale(loc);
    return true;
}

// Where a German locale can be had: the system's, or one compiled for the tests with localedef
// into a folder of their own (LOCPATH), since a fresh machine has none installed. Empty when
// neither works.
std::optional<std::string> GermanLocalePath() {
    static const std::optional<std::string> path = []() -> std::optional<std::string> {
        if (LocaleInstalled("de_DE.UTF-8")) return std::string();
        const std::string dir = "/tmp/brenvik-test-locales-" + std::to_string(getpid());
        // localedef exits non-zero for mere warnings; what counts is whether the locale loads.
        const std::string cmd = "mkdir -p " + dir + " && localedef -i de_DE -f UTF-8 " + dir +
                                "/de_DE.UTF-8 >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(cmd.c_str());
        // The folder goes when the test process ends.
        static const struct Remove {
            std::string dir;
            ~Remove() { std::filesystem::remove_all(dir); }
        } remove{dir};
        ScopedEnv env;
        env.set("LOCPATH", dir.c_str());
        if (!LocaleInstalled("de_DE.UTF-8")) return std::nullopt;
        return dir;
    }();
    return path;
}

std::string PrintHalf() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", 0.5);
    return buf;
}

TEST(NumberLocale, NameFollowsTheOrderOfSetlocale) {
    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        std::string name;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"},
        {"", "fr_FR.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8"},
        {nullptr, nullptr, "en_US.UTF-8", "en_US.UTF-8"},
        {nullptr, "", "en_US.UTF-8", "en_US.UTF-8"},
        {nullptr, nullptr, nullptr, "C"},
        {"", "", "", "C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumericLocaleName(c.lcAll, c.lcNumeric, c.lang), c.name) << c.name;
    }
}

TEST(NumberLocale, CAndUnknownLocalesUseAPoint) {
    EXPECT_EQ(PosixNumberLocale("C").decimalSeparator(), U".");
    EXPECT_EQ(PosixNumberLocale("POSIX").decimalSeparator(), U".");
    EXPECT_EQ(PosixNumberLocale("xx_NOWHERE.UTF-8").decimalSeparator(), U".");
}

TEST(NumberLocale, EnvironmentLcAllCWinsOverLcNumeric) {
    ScopedEnv env;
    env.set("LC_ALL", "C");
    env.set("LC_NUMERIC", "de_DE.UTF-8");
    env.set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(PosixNumberLocale().decimalSeparator(), U".");
}

TEST(NumberLocale, GermanLocaleGivesACommaAndLeavesTheGlobalLocaleAlone) {
    const std::optional<std::string> locpath = GermanLocalePath();
    if (!locpath) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale: none installed, and localedef could not make one";
    }
    ScopedEnv where;
    if (!locpath->empty()) where.set("LOCPATH", locpath->c_str());
    const std::string globalBefore = std::setlocale(LC_ALL, nullptr);
    const std::string cppBefore = std::locale().name();
    {
        ScopedEnv env;
        env.unset("LC_ALL");
        env.set("LC_NUMERIC", "de_DE.UTF-8");
        EXPECT_EQ(PosixNumberLocale().decimalSeparator(), U",");
    }
    EXPECT_EQ(PosixNumberLocale("de_DE.UTF-8").decimalSeparator(), U",");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), globalBefore);
    EXPECT_EQ(std::locale().name(), cppBefore);
    EXPECT_EQ(PrintHalf(), "0.5");
}

// The whole way from the environment to a script's result: vlt under a German locale prints
// real numbers with a comma, and still reads them with a point.
TEST(NumberLocale, VltPrintsRealsWithTheUsersSeparator) {
    const std::optional<std::string> locpath = GermanLocalePath();
    if (!locpath) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale: none installed, and localedef could not make one";
    }
    const std::string script = "/tmp/brenvik-locale-test-" + std::to_string(getpid()) + ".vlt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("INFO [@FDIV(1,4)]\nINFO @FORMAT(2.5,.2)\nINFO @SUM(1,2)\n", f);
        std::fclose(f);
    }
    std::string cmd = "env -u LC_NUMERIC -u LANG LC_ALL=de_DE.UTF-8 ";
    if (!locpath->empty()) cmd += "LOCPATH=" + *locpath + " ";
    cmd += std::string(VLT_PATH) + " " + script;
    std::FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    EXPECT_EQ(pclose(p), 0);
    std::remove(script.c_str());
    EXPECT_EQ(out, "[0,25          ]\n2,50\n3\n");
}

}  // namespace
}  // namespace brenvik::platform
