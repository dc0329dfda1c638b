// The POSIX number locale: the user's decimal separator, read without touching the process's
// global locale.
#include "platform/linux/posix_number_locale.h"

#include <locale.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace brenvik::platform {
namespace {

// Sets environment variables for the life of the object and restores them afterwards.
class ScopedEnv {
  public:
    void set(const char* name, const char* value) {
        if (saved_.count(name) == 0) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    void unset(const char* name) { set(name, nullptr); }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

bool LocaleInstalled(const char* name) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return false;
    freelocale(loc);
    return true;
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
    if (!LocaleInstalled("de_DE.UTF-8")) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed on this machine (locale -a)";
    }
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

}  // namespace
}  // namespace brenvik::platform
