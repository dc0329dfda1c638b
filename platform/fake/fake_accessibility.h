// An accessibility tree for tests: programs with their windows and controls, that records what
// is done to the controls and can be told not to answer.
#pragma once

#include <string>
#include <vector>

#include "platform/accessibility.h"

namespace brenvik::platform {

class FakeAccessibility final : public Accessibility {
  public:
    struct Control {
        ControlNode node;
        std::string text;       // what text() answers; the name when empty
        bool editable = false;  // setText works
        bool pressable = false;
        bool checked = false;  // press switches it for check boxes and toggle buttons
    };
    struct Frame {
        std::uint32_t pid = 0;
        std::string name;
        std::vector<Control> controls;  // in tree order
    };

    std::vector<Frame> frames;
    // A program that does not answer: every openWindow fails as a time-out would.
    bool frozen = false;
    // What was done, one entry per call: "open 1234", "press 3 Save", "settext 2 Dear Ann".
    std::vector<std::string> ops;
    int lastTimeoutMs = 0;
    bool rolesAskedFor = false;  // the last openWindow read only some controls' roles

    Frame& add(std::uint32_t pid, std::string name) {
        frames.push_back({pid, std::move(name), {}});
        return frames.back();
    }
    static Control Make(ControlRole role, std::string name, int depth = 1) {
        Control c;
        c.node = {role, std::move(name), depth};
        c.pressable = role == ControlRole::kButton || role == ControlRole::kCheckBox ||
                      role == ControlRole::kMenuItem || role == ControlRole::kTab;
        c.editable = role == ControlRole::kEdit;
        return c;
    }

    std::unique_ptr<ControlTree> openWindow(const WindowQuery& query) override {
        const std::uint32_t pid = query.pid;
        ops.push_back("open " + std::to_string(pid));
        lastTimeoutMs = query.timeoutMs;
        rolesAskedFor = static_cast<bool>(query.rolesOf);
        if (frozen) return nullptr;
        bool owned = false;
        for (const Frame& f : frames)
            owned = owned || (pid != 0 && f.pid == pid);
        for (Frame& f : frames) {
            if (owned && f.pid != pid) continue;
            if (query.frame(f.name)) return std::make_unique<Tree>(*this, f, query.rolesOf);
        }
        return nullptr;
    }

  private:
    class Tree final : public ControlTree {
      public:
        // As the real tree does, the roles of controls whose names rolesOf refuses are not read.
        Tree(FakeAccessibility& owner, Frame& frame,
             const std::function<bool(std::string_view)>& rolesOf)
            : owner_(owner), frame_(frame) {
            for (const Control& c : frame.controls) {
                nodes_.push_back(c.node);
                if (rolesOf && !rolesOf(c.node.name)) nodes_.back().role = ControlRole::kOther;
            }
        }
        const std::vector<ControlNode>& controls() const override { return nodes_; }
        bool press(std::size_t i) override {
            Control& c = frame_.controls.at(i);
            owner_.ops.push_back("press " + std::to_string(i) + " " + c.node.name);
            if (!c.pressable) return false;
            if (c.node.role == ControlRole::kCheckBox) c.checked = !c.checked;
            return true;
        }
        bool setText(std::size_t i, std::string_view utf8) override {
            Control& c = frame_.controls.at(i);
            owner_.ops.push_back("settext " + std::to_string(i) + " " + std::string(utf8));
            if (!c.editable) return false;
            c.text = std::string(utf8);
            return true;
        }
        bool text(std::size_t i, std::string& utf8) override {
            const Control& c = frame_.controls.at(i);
            utf8 = c.text.empty() ? c.node.name : c.text;
            return true;
        }
        bool checked(std::size_t i, bool& on) override {
            on = frame_.controls.at(i).checked;
            return true;
        }

      private:
        FakeAccessibility& owner_;
        Frame& frame_;
        std::vector<ControlNode> nodes_;
    };
};

}  // namespace brenvik::platform
