// The KWin script through which Brenvik reads and changes the desktop's windows. KWin runs it
// inside the compositor; it asks the Brenvik program that loaded it for its next request by
// calling that program's Next method over D-Bus, with the answer to the previous request, and
// carries out the request that comes back. The program puts a line in front of this text that
// sets brenvikService to its own unique name on the session bus.
//
// Requests and answers are JSON texts:
//   {"op":"list"}                          -> the windows, front-most first
//   {"op":"show","id":ID,"how":HOW}        -> {"ok":true|false}; HOW: hide normal max min restore
//   {"op":"above","id":ID}                 -> {"ok":...}
//   {"op":"close","id":ID}                 -> {"ok":...}
//   {"op":"place","id":ID,"x":..,"y":..,"width":..,"height":..} -> {"ok":...}
//   {"op":"watch","pid":PID,"how":HOW,"ms":MS} -> {"ok":true}: the first window of the process
//                                              that opens within MS milliseconds is shown as HOW
// A window is {"id","caption","class","pid","x","y","width","height","minimized","maximized",
// "active","above","hidden"}; its id is KWin's own (internalId).
(function () {
    var path = "/org/brenvik/KWinScript";
    var iface = "org.brenvik.KWinScript";
    // KWin 6 calls clients windows.
    var kwin6 = typeof workspace.windowList === "function";
    var maximized = {};  // by id, as KWin 5 reports it (KWin 6 has maximizeMode)
    var hidden = {};     // by id: windows this script took off the screen
    var rules = [];      // pending {pid, how, until}

    function all() {
        return kwin6 ? workspace.windowList() : workspace.clientList();
    }
    function active() {
        return kwin6 ? workspace.activeWindow : workspace.activeClient;
    }
    function activate(c) {
        if (kwin6) workspace.activeWindow = c;
        else workspace.activeClient = c;
    }
    function idOf(c) {
        return String(c.internalId);
    }
    function isMaximized(c) {
        if (typeof c.maximizeMode === "number") return c.maximizeMode === 3;
        return maximized[idOf(c)] === true;
    }
    function byId(id) {
        var list = all();
        for (var i = 0; i < list.length; i++) {
            if (idOf(list[i]) === id) return list[i];
        }
        return null;
    }
    function describe(c, current) {
        var g = c.frameGeometry;
        return {
            id: idOf(c), caption: String(c.caption), "class": String(c.resourceClass),
            pid: c.pid, x: Math.round(g.x), y: Math.round(g.y), width: Math.round(g.width),
            height: Math.round(g.height), minimized: c.minimized, maximized: isMaximized(c),
            active: c === current, above: c.keepAbove, hidden: hidden[idOf(c)] === true,
            stack: c.stackingOrder
        };
    }
    function list() {
        var current = active();
        var out = [];
        var windows = all();
        for (var i = 0; i < windows.length; i++) {
            var c = windows[i];
            if (!c.normalWindow && !c.dialog) continue;
            out.push(describe(c, current));
        }
        out.sort(function (a, b) { return b.stack - a.stack; });
        return out;
    }
    function setHidden(c, on) {
        c.skipTaskbar = on;
        c.skipSwitcher = on;
        c.skipPager = on;
        if (on) hidden[idOf(c)] = true;
        else delete hidden[idOf(c)];
    }
    function show(c, how) {
        switch (how) {
        case "hide":
            setHidden(c, true);
            c.minimized = true;
            break;
        case "min":
            c.minimized = true;
            break;
        case "max":
            setHidden(c, false);
            c.minimized = false;
            c.setMaximize(true, true);
            activate(c);
            break;
        case "normal":
            setHidden(c, false);
            c.minimized = false;
            if (c.fullScreen) c.fullScreen = false;
            if (isMaximized(c)) c.setMaximize(false, false);
            activate(c);
            break;
        case "restore":
            setHidden(c, false);
            c.minimized = false;
            activate(c);
            break;
        default:
            return false;
        }
        return true;
    }
    // A new frame as a whole: KWin moves the window at once and asks the client for the size,
    // which the frame takes when the client has answered. (Setting the fields of the frame one
    // by one makes a request each, every one from the frame not yet resized.)
    function place(c, r) {
        if (isMaximized(c)) c.setMaximize(false, false);
        c.frameGeometry = {x: r.x, y: r.y, width: r.width, height: r.height};
    }
    function handle(r) {
        if (r.op === "list") return list();
        if (r.op === "watch") {
            rules.push({pid: r.pid, how: r.how, until: Date.now() + r.ms});
            return {ok: true};
        }
        var c = byId(r.id);
        if (c === null) return {ok: false};
        switch (r.op) {
        case "show":
            return {ok: show(c, r.how)};
        case "above":
            c.keepAbove = true;
            activate(c);
            return {ok: true};
        case "close":
            c.closeWindow();
            return {ok: true};
        case "place":
            place(c, r);
            return {ok: true};
        }
        return {ok: false};
    }
    function added(c) {
        var now = Date.now();
        rules = rules.filter(function (rule) { return rule.until > now; });
        for (var i = 0; i < rules.length; i++) {
            if (rules[i].pid === c.pid) {
                show(c, rules[i].how);
                rules.splice(i, 1);
                return;
            }
        }
    }
    function next(answer) {
        callDBus(brenvikService, path, iface, "Next", answer, function (request) {
            var reply;
            try {
                reply = JSON.stringify(handle(JSON.parse(request)));
            } catch (e) {
                reply = JSON.stringify({error: String(e)});
            }
            next(reply);
        });
    }

    if (kwin6) {
        workspace.windowAdded.connect(added);
    } else {
        workspace.clientAdded.connect(added);
        workspace.clientMaximizeSet.connect(function (c, h, v) {
            if (h && v) maximized[idOf(c)] = true;
            else delete maximized[idOf(c)];
        });
    }
    next("ready");
})();
