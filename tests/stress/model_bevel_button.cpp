// BevelButton: the caption, font and icon strings and pictures it holds, its menu rows and
// action receivers, a press that toggles or sets Value by ButtonType and raises Action before the
// receivers are notified, and a press with HasMenu that runs its popup menu instead.
#include <string.h>

#include "host/testing/menu_script.h"
#include "tests/stress/class_model.h"

namespace bkstress {
namespace {

using bkhost::testing::MenuScript;
using bkhost::testing::TrackedMenu;

// The font names the TextFont setter replaces by a Windows face.
const char* mappedFace(const std::string& name) {
    static const struct {
        const char* name;
        const char* face;
    } mappings[] = {{"system", "MS Sans Serif"}, {"application", "MS Sans Serif"}, {"geneva", "MS Sans Serif"},
                    {"courier", "Courier New"},  {"times", "Times New Roman"},     {"helvetica", "Arial"},
                    {"osaka", "MS UI Gothic"}};
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const auto& m : mappings)
        if (folded == m.name) return m.face;
    return nullptr;
}

void deleteAllRows(Run& run, ControlModel& m) {
    for (const Row& row : m.rows) run.drop(row.text);
    m.rows.clear();
}

// While the menu is open the host may repaint, move the record, or run BASIC code.
void menuLoop(Run& run) {
    ControlModel* m = run.menuOwner_;
    if (!m) return;
    if (run.menuLoopAction_ == 1) m->control->redraw(true);
    if (run.menuLoopAction_ == 2) run.moveRecord(*m->control);
    if (run.menuLoopAction_ == 3) {
        m->control->callMethod("DeleteAllRows");
        deleteAllRows(run, *m);
    }
    if (run.menuLoopAction_ == 4) run.closeInside(*m, ControlModel::byMenuLoop);
    if (run.menuLoopAction_ == 5 && run.menuLoopOther_ != m->id)
        run.closeInside(run.menuLoopOther_, ControlModel::byMenuLoop);
    if (run.menuLoopCode_) run.runInside(*run.menuLoopCode_, m->id, "menu");
}

// What is wrong with the menu the plug-in tracked, as the rows and MenuValue stood when it was
// built; empty when nothing is.
// The anchor is where the bounds and HasMenu put it when the menu opened.
std::string wrongInMenu(const ControlModel& m, const TrackedMenu& menu, HWND owner, const Rect16& b, int32_t hasMenu,
                        const std::vector<Row>& rows, const std::vector<std::string>& texts, int16_t menuValue) {
    std::string wrong;
    // Closed inside the loop, the control has no window to compare with.
    if (!m.gone) {
        POINT anchor = hasMenu == 1 ? POINT{b.left, b.bottom} : POINT{b.right, b.top};
        ClientToScreen(owner, &anchor);
        if (menu.x != anchor.x || menu.y != anchor.y)
            wrong += "the menu opened at " + std::to_string(menu.x) + "," + std::to_string(menu.y) + "; ";
        if (menu.owner != owner) wrong += "the menu's owner is not the control's window; ";
    }
    if (menu.items.size() != rows.size())
        wrong += std::to_string(menu.items.size()) + " items for " + std::to_string(rows.size()) + " rows; ";
    for (size_t i = 0; wrong.empty() && i < menu.items.size(); ++i) {
        const bkhost::testing::MenuItem& item = menu.items[i];
        const bool checked = !rows[i].separator && static_cast<int>(i) == menuValue;
        if (item.id != static_cast<UINT>(firstMenuItemId + static_cast<int>(i)) ||
            ((item.state & MF_SEPARATOR) != 0) != rows[i].separator || ((item.state & MF_CHECKED) != 0) != checked ||
            (!rows[i].separator && texts[i] != item.text))
            wrong += "item " + std::to_string(i) + " is \"" + item.text + "\" id " + std::to_string(item.id) +
                     " flags " + std::to_string(item.state) + "; ";
    }
    return wrong;
}

// A press with HasMenu: mouseDown runs the popup menu built from the rows and answers false; a
// chosen row becomes MenuValue and raises Action.
void runMenu(Run& run, ControlModel& m, const Operation& op) {
    MenuScript& menus = *run.menus_;
    const int tracksBefore = menus.last().count;
    // The rows as the menu is built from them, before anything inside its loop changes them.
    const std::vector<Row> rows = m.rows;
    std::vector<std::string> texts;
    for (const Row& row : rows) {
        // The system drops the backspace that makes a row a help item.
        std::string text = row.separator ? std::string() : run.visibleText(row.text);
        if (!text.empty() && text[0] == '\b') text.erase(0, 1);
        texts.push_back(text.substr(0, bkhost::testing::trackedTextLength));
    }
    const int16_t menuValue = m.menuValue;
    const int32_t hasMenu = m.hasMenu;
    const Rect16 bounds = run.boundsSeen(m);
    const HWND owner = run.provided("GetControlHWND") ? m.control->window() : nullptr;
    // Without a window the menu cannot open: TrackPopupMenu fails, as a dismissal.
    const bool opens = MenuScript::opensFor(owner);
    run.menuOwner_ = &m;
    run.menuLoopAction_ = opens ? op.c : 0;
    run.menuLoopOther_ = op.d;
    run.menuLoopCode_ = opens ? &op.inside : nullptr;
    menus.next(op.word, [&run] { menuLoop(run); });
    const int32_t chosen = opens ? static_cast<int32_t>(op.word) : 0;
    const bool answer = m.control->mouseDown(op.a, op.b);
    if (answer) run.fail("behaviour", "mouseDown of " + m.control->label() + " answered true after its menu");
    run.menuOwner_ = nullptr;
    run.menuLoopCode_ = nullptr;
    run.applyInside(m.id, "menu");  // what code in the loop changed, before the choice is taken
    menus.next(0);  // a script the plug-in did not use must not linger
    if (opens) {
        const TrackedMenu menu = menus.last();
        if (menu.count != tracksBefore + 1) {
            run.fail("menu", m.control->label() + " did not run its popup menu once");
        } else {
            const std::string wrong = wrongInMenu(m, menu, owner, bounds, hasMenu, rows, texts, menuValue);
            if (!wrong.empty()) run.fail("menu", m.control->label() + ": " + wrong);
        }
    }
    if (m.gone) return;  // closed inside the menu loop: no choice, no Action
    m.pressed = false;
    if (chosen >= firstMenuItemId) {
        m.menuValue = static_cast<int16_t>((chosen - firstMenuItemId) & 0xFFFF);
        run.raise(m, "Action");
    }
}

// The walk over the receivers registered when it began, newest first. A receiver is notified
// when it is still registered at its turn. Removing one unregisters the first registered node of
// that object from the head: for receiverRemovingItself that is always its own node (the nodes
// before it were walked and removed their own); for receiverRemovingOther it may be a node
// already walked or one still to come, which is then skipped. Nodes that receiverAddingPlain
// puts at the head lie behind the walk; whether it notifies them is the plug-in's choice, so
// receiverPlain's count gets a range.
void notifyReceivers(Run& run, ControlModel& m) {
    if (!run.provided("GetInterfaceRoutine")) return;
    struct Node {
        int role;
        bool registered;
    };
    std::vector<Node> nodes;
    for (int role : m.receivers) nodes.push_back({role, true});
    auto unregisterFirst = [&](int role) {
        for (Node& node : nodes)
            if (node.registered && node.role == role) {
                node.registered = false;
                run.drop(run.receivers_[static_cast<size_t>(role)]);
                return;
            }
    };
    int added = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].registered) continue;
        const int role = nodes[i].role;
        if (role != receiverWithoutAction) ++run.expectedPerforms_[role];
        if (role == receiverRemovingItself) unregisterFirst(receiverRemovingItself);
        if (role == receiverRemovingOther) unregisterFirst(receiverPlainToo);
        if (role == receiverAddingPlain) {
            ++added;
            run.hold(run.receivers_[receiverPlain]);
        }
        if (role == receiverClosingNotifier) break;  // the button is gone: the walk ends there
    }
    std::vector<int> after(static_cast<size_t>(added), receiverPlain);
    for (const Node& node : nodes)
        if (node.registered) after.push_back(node.role);
    run.extraPlainPerforms_ += added;
    m.receivers = after;
    run.applyInside(m.id, "PerformAction");
}

class BevelButtonModel : public ClassModel {
public:
    void placed(Run& run, ControlModel& m) const override {
        // construct stores the host's defaults as they come, with the reference they carry.
        m.caption = run.adoptString(m.control->readWord(captionField),
                                    run.provided("PluginDefaultControlCaption") ? run.defaultCaption_ : std::nullopt,
                                    "the new button's caption");
        m.font = run.adoptString(m.control->readWord(textFontField),
                                 run.provided("PluginDefaultControlFont") ? run.defaultFont_ : std::nullopt,
                                 "the new button's TextFont");
    }

    void dropHeld(Run& run, ControlModel& m) const override {
        run.drop(m.caption);
        run.drop(m.font);
        for (const Row& row : m.rows) run.drop(row.text);
        if (m.icon) {
            --run.descriptionLocks_[m.icon];
            run.drop(m.icon);
        }
        for (int role : m.receivers) run.drop(run.receivers_[static_cast<size_t>(role)]);
    }

    void slotCalled(Run& run, ControlModel& m, int slot) const override {
        if (slot == 14) run.invalidated(m);
        if (slot == 15) {
            run.drop(m.font);
            m.font = run.adoptString(m.control->readWord(textFontField),
                                     run.provided("PluginDefaultControlFont") ? run.defaultFont_ : std::nullopt,
                                     "TextFont after slot 15");
        }
    }

    // The TextFont setter stores a mapped name's Windows face as a string of its own.
    Word adoptAfterSet(Run& run, ControlModel& m, const std::string& name, Word value) const override {
        if (name != "TextFont") return 0;
        const char* face = mappedFace(run.visibleText(value));
        if (!face) return 0;
        return run.adoptString(m.control->readWord(textFontField),
                               run.provided("KOVABuildString") ? std::optional<std::string>(face) : std::nullopt,
                               "the mapped TextFont");
    }

    bool propertySet(Run& run, ControlModel& m, const std::string& name, Word value, Word adopted) const override {
        if (name == "Caption") {
            run.hold(value);
            run.drop(m.caption);
            m.caption = value;
            run.invalidated(m);
            // Without every lock routine a caption may already be released, and the host takes no
            // accelerator from a released string.
            if (run.provided("KOVASetAccelerator") && run.exactReferences_)
                m.accelerator = value ? run.host_->text(value) : std::string();
        } else if (name == "Icon") {
            run.hold(value);
            if (m.icon) {
                --run.descriptionLocks_[m.icon];
                run.drop(m.icon);
            }
            m.icon = value;
            if (value) ++run.descriptionLocks_[value];
            run.invalidated(m);
        } else if (name == "TextFont") {
            Word stored = value;
            if (mappedFace(run.visibleText(value)))
                stored = adopted;
            else
                run.hold(value);
            run.drop(m.font);
            m.font = stored;
            run.invalidated(m);
        } else if (name == "Value") {
            m.value = static_cast<uint8_t>(value);
            run.invalidated(m);
        } else if (name == "MenuValue") {
            m.menuValue = static_cast<int16_t>(value & 0xFFFFu);
        } else if (name == "HasMenu") {
            m.hasMenu = static_cast<int32_t>(value);
        } else if (name == "ButtonType") {
            m.buttonType = static_cast<int32_t>(value);
        } else if (name == "CaptionAlign" || name == "CaptionPlacement" || name == "CaptionDelta" ||
                   name == "IconAlign" || name == "IconDX" || name == "IconDY") {
            run.invalidated(m);
        } else {
            return false;
        }
        return true;
    }

    std::optional<Word> propertyRead(const ControlModel& m, const std::string& name) const override {
        if (name == "Caption") return m.caption;
        if (name == "TextFont") return m.font;
        if (name == "Icon") return m.icon;
        if (name == "Value") return m.value;
        if (name == "MenuValue") return static_cast<Word>(static_cast<int32_t>(m.menuValue));
        return std::nullopt;
    }

    Deferred callMethod(Run& run, ControlModel& m, const Operation& op) const override {
        const std::string& name = op.name;
        if (name == "DeleteAllRows") {
            m.control->callMethod(name);
            return [&run, &m] { deleteAllRows(run, m); };
        }
        if (name == "AddRow" || name == "InsertRow") {
            const Word text = run.makeString(op.text);
            if (name == "AddRow")
                m.control->callMethod(name, {text});
            else
                m.control->callMethod(name, {static_cast<Word>(op.a), text});
            const bool allocationFailed = run.allocationFailed();
            const bool append = name == "AddRow";
            const int32_t index = op.a;
            return [&run, &m, text, allocationFailed, append, index] {
                if (!allocationFailed) {
                    run.hold(text);
                    const size_t at = append || index > static_cast<int32_t>(m.rows.size())
                                          ? m.rows.size()
                                          : static_cast<size_t>(index < 0 ? 0 : index);
                    m.rows.insert(m.rows.begin() + static_cast<std::ptrdiff_t>(at), Row{false, text});
                }
                run.releaseTemporary(text);
            };
        }
        if (name == "AddSeparator") {
            m.control->callMethod(name);
            const bool allocationFailed = run.allocationFailed();
            return [&m, allocationFailed] {
                if (!allocationFailed) m.rows.push_back(Row{true, 0});
            };
        }
        if (name == "RemoveRow") {
            m.control->callMethod(name, {static_cast<Word>(op.a)});
            const int32_t index = op.a;
            return [&run, &m, index] {
                if (index >= 0 && index < static_cast<int32_t>(m.rows.size())) {
                    run.drop(m.rows[static_cast<size_t>(index)].text);
                    m.rows.erase(m.rows.begin() + index);
                }
            };
        }
        if (name == "List") {
            const Word text = m.control->callMethod(name, {static_cast<Word>(op.a)});
            const int32_t index = op.a;
            return [&run, &m, text, index] {
                const bool inRange = index >= 0 && index < static_cast<int32_t>(m.rows.size());
                const Word expected = inRange ? m.rows[static_cast<size_t>(index)].text : 0;
                if (text != expected)
                    run.fail("rows", "List(" + std::to_string(index) + ") of " + m.control->label() + " returned " +
                                         std::to_string(text) + ", expected " + std::to_string(expected));
                run.releaseReturned(text, true);
            };
        }
        if (op.object < 0 || op.object >= receiverCount) return {};
        const int role = op.object;
        const Word receiver = run.receivers_[static_cast<size_t>(role)];
        if (name == "addActionNotificationReceiver") {
            m.control->callMethod(name, {receiver});
            const bool allocationFailed = run.allocationFailed();
            return [&run, &m, role, receiver, allocationFailed] {
                if (allocationFailed) return;
                run.hold(receiver);
                m.receivers.insert(m.receivers.begin(), role);
            };
        }
        if (name == "removeActionNotificationReceiver") {
            m.control->callMethod(name, {receiver});
            return [&run, &m, role, receiver] {
                for (auto it = m.receivers.begin(); it != m.receivers.end(); ++it)
                    if (*it == role) {
                        run.drop(receiver);
                        m.receivers.erase(it);
                        break;
                    }
            };
        }
        return {};
    }

    Deferred assignList(Run& run, ControlModel& m, const Operation& op) const override {
        const Word text = run.makeString(op.text);
        m.control->assignMethod("List", {static_cast<Word>(op.a)}, text);
        const int32_t index = op.a;
        return [&run, &m, text, index] {
            if (index >= 0 && index < static_cast<int32_t>(m.rows.size())) {
                Row& row = m.rows[static_cast<size_t>(index)];
                run.hold(text);
                run.drop(row.text);
                row.text = text;  // a separator row stays a separator
            }
            run.releaseTemporary(text);
        };
    }

    bool runsPress(Run& run, ControlModel& m, const Operation& op) const override {
        if (!run.enabledSeen(m) || m.hasMenu == 0) return false;
        runMenu(run, m, op);
        return true;
    }

    std::optional<bool> mouseDown(Run& run, ControlModel& m, int32_t, int32_t, const Rect16&) const override {
        if (run.enabledSeen(m)) m.pressed = true;
        return true;
    }

    void mouseDrag(Run& run, ControlModel& m, int32_t x, int32_t y, const Rect16& b) const override {
        if (m.hasMenu == 0 && run.enabledSeen(m)) m.pressed = inside(b, x, y);
    }

    void beforeMouseUp(Run& run, ControlModel& m) const override { run.notifying_ = &m; }

    void mouseUp(Run& run, ControlModel& m) const override {
        if (!run.enabledSeen(m)) return;
        if (m.hasMenu != 0) m.pressed = false;
        if (!m.pressed) return;
        m.pressed = false;
        if (m.buttonType == 1) m.value = m.value ? 0 : 1;
        if (m.buttonType == 2) m.value = 1;
        run.raise(m, "Action");
        // A handler that closes the button ends the press; a receiver that does ends the walk.
        if (m.closedBy != ControlModel::byHandler) notifyReceivers(run, m);
    }

    bool hasRows() const override { return true; }
    bool storesValue() const override { return true; }
};

}  // namespace

const ClassModel& bevelButtonModel() {
    static const BevelButtonModel model;
    return model;
}

}  // namespace bkstress
