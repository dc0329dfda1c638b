// The remote desktop portal's client (platform/portal) and the GNOME window system's keys
// (platform/gnome) against a stand-in of the portal on a private session bus; run under
// dbus-run-session with tests/portal/session.conf.
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>
#include <QCoreApplication>

#include "platform/gnome/gnome_window_system.h"
#include "platform/portal/remote_desktop_portal.h"
#include "tests/portal/fake_portal.h"

namespace brenvik {
namespace {

using platform::portal::RemoteDesktopOptions;
using platform::portal::RemoteDesktopSession;
using tests::FakePortal;
using Key = FakePortal::Key;

// How long the tests let the stand-in take to answer Start: it answers at once or never.
constexpr int kQuickConsentMs = 300;

TEST(RemoteDesktopPortal, StartsAKeyboardSessionThatKeepsTheConsentAndTypes) {
    FakePortal portal;
    ASSERT_TRUE(portal.started());
    portal.setRestoreToken("token-1");
    std::string why;
    {
        // The inner block ends the session while the portal still lives, so that its Close can be
        // seen below.
        const std::unique_ptr<RemoteDesktopSession> s =
            RemoteDesktopSession::Open(RemoteDesktopOptions{}, why);
        ASSERT_NE(s, nullptr) << why;
        EXPECT_EQ(s->devices(), platform::portal::kKeyboard);
        EXPECT_EQ(s->restoreToken(), "token-1");
        const QVariantMap select = portal.selectOptions();
        EXPECT_EQ(select.value("types").toUInt(), 1u);
        // In the portal's interface, persist_mode 2 keeps the consent until it is revoked.
        EXPECT_EQ(select.value("persist_mode").toUInt(), 2u);
        // No token was given in the options, so the key must be left out altogether; "token-1" is
        // only what Start hands back.
        EXPECT_FALSE(select.contains("restore_token"));
        EXPECT_TRUE(s->keysym(XKB_KEY_a, true));
        EXPECT_TRUE(s->keysym(XKB_KEY_a, false));
        // Read without waiting, so this holds only if keysym() returns after the portal has taken
        // the key. State 1 is the press, 0 the release.
        EXPECT_EQ(portal.keys(), (std::vector<Key>{{XKB_KEY_a, 1}, {XKB_KEY_a, 0}}));
        EXPECT_FALSE(portal.closed());
    }
    // Likewise, the session's destructor must not return before the portal has served Close.
    EXPECT_TRUE(portal.closed());
}

TEST(RemoteDesktopPortal, BringsBackTheTokenOfAnEarlierSession) {
    FakePortal portal;
    ASSERT_TRUE(portal.started());
    RemoteDesktopOptions options;
    options.restoreToken = "kept";
    options.persist = false;
    std::string why;
    const std::unique_ptr<RemoteDesktopSession> s = RemoteDesktopSession::Open(options, why);
    ASSERT_NE(s, nullptr) << why;
    const QVariantMap select = portal.selectOptions();
    EXPECT_EQ(select.value("restore_token").toString(), "kept");
    EXPECT_FALSE(select.contains("persist_mode"));
    EXPECT_EQ(s->restoreToken(), "");
}

TEST(RemoteDesktopPortal, FailsWithTheReason) {
    struct Case {
        const char* name;
        FakePortal::Consent consent;
        const char* why;
    };
    const Case cases[] = {
        {"refused by the user", FakePortal::Consent::kRefused, "refused"},
        {"never answered", FakePortal::Consent::kNoAnswer, "did not answer Start in time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new portal for each case starts with no keys and no session. It takes the same service
        // name again, so the one before must have released it.
        FakePortal portal;
        ASSERT_TRUE(portal.started());
        portal.setConsent(c.consent);
        RemoteDesktopOptions options;
        // Only the unanswered case runs into this limit; the refusal arrives as a Response with
        // code 1.
        options.consentTimeoutMs = kQuickConsentMs;
        std::string why;
        EXPECT_EQ(RemoteDesktopSession::Open(options, why), nullptr);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_TRUE(portal.keys().empty());
    }
}

// No FakePortal is made here, so the name must have no owner. That needs the private bus: on a
// desktop's own session bus a real portal could answer.
TEST(RemoteDesktopPortal, SaysSoWhenThereIsNoPortal) {
    std::string why;
    EXPECT_EQ(RemoteDesktopSession::Open(RemoteDesktopOptions{}, why), nullptr);
    EXPECT_NE(why.find("CreateSession failed"), std::string::npos) << why;
}

// The GNOME window system opens the session on the first key, with the token kept from the last
// run, keeps the new one, and names keys by their keysyms.
TEST(GnomeKeys, TypeThroughThePortalAndKeepItsToken) {
    FakePortal portal;
    ASSERT_TRUE(portal.started());
    portal.setRestoreToken("new");
    // The callbacks below hold saved and missing by reference, so both are declared before ws and
    // outlive it.
    std::string saved;
    std::vector<std::string> missing;
    platform::GnomeDriverSetup setup;
    setup.missing = [&](const std::string& line) { missing.push_back(line); };
    setup.loadToken = [] { return std::string("old"); };
    setup.saveToken = [&](const std::string& t) { saved = t; };
    platform::gnome::GnomeWindowSystem ws(setup);
    // Even an empty text must open the session: the token has been sent and the new one saved
    // before any key is typed.
    ws.beginKeys(U"");
    EXPECT_EQ(portal.selectOptions().value("restore_token").toString(), "old");
    EXPECT_EQ(saved, "new");
    struct Case {
        char32_t c;
        std::uint32_t keysym;
    };
    // The portal is given keysyms, not key positions, so 'Z' is a keysym of its own and needs no
    // shift. Carriage return and tab stand for the Return and Tab keys.
    for (const Case& c :
         {Case{U'a', XKB_KEY_a}, Case{U'Z', XKB_KEY_Z}, Case{U'é', XKB_KEY_eacute},
          Case{U'€', XKB_KEY_EuroSign}, Case{U'\r', XKB_KEY_Return}, Case{U'\t', XKB_KEY_Tab}}) {
        platform::KeyStroke k;
        ASSERT_TRUE(ws.charKey(c.c, k));
        EXPECT_EQ(k.code, c.keysym);
        EXPECT_FALSE(k.shift);
    }
    std::uint32_t f5 = 0;
    // F1 plus 4 is F5, which counts on the function keys following one another in platform::Key.
    ASSERT_TRUE(ws.namedKey(platform::Key(static_cast<int>(platform::Key::kF1) + 4), f5));
    EXPECT_EQ(f5, XKB_KEY_F5);
    ws.sendKey(XKB_KEY_F5, true);
    ws.sendKey(XKB_KEY_F5, false);
    // Only F5 is in the list, so the charKey() calls above looked keys up without sending them.
    EXPECT_EQ(portal.keys(), (std::vector<Key>{{XKB_KEY_F5, 1}, {XKB_KEY_F5, 0}}));
    EXPECT_TRUE(missing.empty());
}

// beginKeys, charKey and sendKey each run into the refused session, yet a single message may come
// out. The setup has no loadToken or saveToken, so opening must also manage without them.
TEST(GnomeKeys, SayOnceWhyNoKeyCanBeTyped) {
    FakePortal portal;
    ASSERT_TRUE(portal.started());
    portal.setConsent(FakePortal::Consent::kRefused);
    std::vector<std::string> missing;
    platform::GnomeDriverSetup setup;
    setup.missing = [&](const std::string& line) { missing.push_back(line); };
    platform::gnome::GnomeWindowSystem ws(setup);
    platform::KeyStroke k;
    ws.beginKeys(U"");
    EXPECT_FALSE(ws.charKey(U'a', k));
    ws.sendKey(XKB_KEY_a, true);
    // An ASSERT, because the lines below index missing[0].
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("no keys can be typed"), std::string::npos) << missing[0];
    EXPECT_NE(missing[0].find("refused"), std::string::npos) << missing[0];
    EXPECT_TRUE(portal.keys().empty());
}

}  // namespace
}  // namespace brenvik

int main(int argc, char** argv) {
    // Made before the tests and kept through them, since Qt's D-Bus classes rely on an application
    // object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
