/*
 * Runs one fixed session against a freshly loaded plug-in and sums up what the host recorded.
 * runSession makes the host, has drawEveryLook show the catalogue and then exercise drive the
 * classes by hand, and only afterwards reads the host's logs, which cover both stages. Strings,
 * pictures and receivers made on the host are released here once the calls that use them are done.
 * Controls go one by one in the first stage and all together at the end of the second.
 */
#include "bench/session.h"

#include "host/host.h"
#include "looks/catalogue.h"
#include "looks/sample_picture.h"

namespace bkbench {
namespace {

// Each control is placed at this corner, so mouse points are written as offsets from it.
const int left = 10, top = 20;

// Every look of the catalogue, each on a control of its own: placed, brought into the look,
// drawn and destroyed. A look that cannot be placed is a problem of the session.
void drawEveryLook(bkhost::Host& host, std::vector<std::string>& problems) {
    // One picture serves all the looks, so it is released only after the loop.
    const bkhost::Word picture = bklooks::makeSamplePicture(host);
    for (const bklooks::Look& look : bklooks::catalogue()) {
        bkhost::Control* control = host.place(look.className, left, top, left + look.width, top + look.height);
        if (!control) {
            problems.push_back(look.fullName() + " could not be placed");
            continue;
        }
        // Brings the control into its look before the redraw, so the pass paints that look and not
        // the freshly placed state.
        bklooks::reach(host, *control, look, picture);
        control->redraw();
        host.destroy(control);
    }
    host.release(picture);
}

// A control of the class at the size of its first look in the catalogue.
bkhost::Control* place(bkhost::Host& host, const char* className) {
    // The first match decides the size; a class without a look in the catalogue gives null, as
    // does a failed placement, and callers have to check.
    for (const bklooks::Look& look : bklooks::catalogue())
        if (look.className == className)
            return host.place(className, left, top, left + look.width, top + look.height);
    return nullptr;
}

// What the looks do not reach: the properties with routines, the methods, the events, the
// mouse tracking, idle and the extra slots.
void exercise(bkhost::Host& host) {
    using bkhost::Control;
    using bkhost::EventHandler;

    Control* button = place(host, "BevelButton");
    if (button) {
        const bkhost::Word caption = host.makeString("&OK");
        button->setProperty("Caption", caption);
        // The setter has had its value, so the reference made here is given up at once; the same
        // goes for the font, icon and image below.
        host.release(caption);
        // The string handed back is the caller's to release, unlike the number read from MenuValue
        // further down.
        host.release(button->getProperty("Caption"));
        const bkhost::Word font = host.makeString("Helvetica");
        button->setProperty("TextFont", font);
        host.release(font);
        const bkhost::Word icon = host.makePicture(16, 16, RGB(0x20, 0x80, 0x40));
        button->setProperty("Icon", icon);
        host.release(icon);
        button->setProperty("IconAlign", 0);
        button->setProperty("Value", 1);
        button->setProperty("MenuValue", 1);
        button->getProperty("MenuValue");
        const bkhost::Word row = host.makeString("First");
        // Three rows go in before indices 0, 1 and 2 are used, and the string is held until the
        // last call that passes it.
        button->callMethod("AddRow", {row});
        button->callMethod("AddSeparator");
        button->callMethod("InsertRow", {0, row});
        host.release(button->callMethod("List", {0}));
        button->assignMethod("List", {1}, row);
        button->callMethod("RemoveRow", {2});
        host.release(row);
        const bkhost::Word receiver = host.makeReceiver("receiver", true);
        // The receiver is added before the press and held until it has been removed again, so it
        // is registered while the mouse events run.
        button->callMethod("addActionNotificationReceiver", {receiver});
        button->setHandler("Action");
        button->redraw();
        button->mouseDown(left + 5, top + 5);
        // Leaves the starting point and comes back before the release, so tracking sees movement
        // both ways.
        button->mouseDrag(left + 100, top + 5);
        button->mouseDrag(left + 5, top + 5);
        button->mouseUp(left + 5, top + 5);
        button->callSlot(14);
        button->callSlot(15);
#if !defined(_WIN32)
        // The stand-in dismisses an unscripted menu at once; under Wine a menu needs a display.
        button->setProperty("HasMenu", 1);
        button->mouseDown(left + 5, top + 5);
        // Turns the menu off again, so the calls that follow work on a button without one.
        button->setProperty("HasMenu", 0);
#endif
        button->callMethod("removeActionNotificationReceiver", {receiver});
        host.release(receiver);
        button->callMethod("DeleteAllRows");
    }

    // Here and below, a class that cannot be placed is simply passed over, so the rest of the
    // session still runs.
    if (Control* arrows = place(host, "ChasingArrows")) {
        arrows->redraw();
        for (int i = 0; i < 3; ++i) arrows->idle();
    }
    if (Control* stepper = place(host, "LittleArrows")) {
        stepper->setHandler("Up");
        stepper->setHandler("Down");
        stepper->redraw();
        stepper->mouseDown(left + 5, top + 5);
        // Moves the host's clock on by 1000 ticks, so the next drag at the same point differs from
        // the press only in time.
        host.advanceTickCount(1000);
        stepper->mouseDrag(left + 5, top + 5);
        // Moves 12 pixels down, from the upper half of the control to the lower, while the button
        // is still held.
        stepper->mouseDrag(left + 5, top + 17);
        stepper->mouseUp(left + 5, top + 17);
    }
    if (Control* placard = place(host, "Placard")) {
        // The handler answers true here and for the popup arrow, but false for the image well, so
        // both answers to a MouseDown occur in the session.
        placard->setHandler("MouseDown", EventHandler::answering(true));
        placard->setHandler("MouseDrag");
        placard->setHandler("MouseUp");
        placard->redraw();
        placard->mouseDown(left + 5, top + 5);
        placard->mouseDrag(left + 6, top + 6);
        placard->mouseUp(left + 6, top + 6);
    }
    if (Control* separator = place(host, "Separator")) {
        separator->redraw();
        separator->redrawSecondary();
    }
    if (Control* arrow = place(host, "PopupArrow")) {
        arrow->setHandler("MouseDown", EventHandler::answering(true));
        arrow->setProperty("Facing", 3);
        arrow->redraw();
        arrow->mouseDown(left + 2, top + 2);
    }
    if (Control* triangle = place(host, "DisclosureTriangle")) {
        triangle->setHandler("Action");
        triangle->redraw();
        triangle->mouseDown(left + 3, top + 3);
        triangle->mouseDrag(left + 30, top + 3);
        triangle->mouseDrag(left + 3, top + 3);
        triangle->mouseUp(left + 3, top + 3);
        triangle->setProperty("Value", 0);
    }
    if (Control* well = place(host, "ImageWell")) {
        const bkhost::Word image = host.makePicture(16, 16, RGB(0x30, 0x60, 0xC0));
        well->setProperty("Image", image);
        host.release(image);
        well->setHandler("MouseDown", EventHandler::answering(false));
        well->setHandler("MouseDrag");
        well->setHandler("MouseUp");
        well->redraw();
        well->mouseDown(left + 5, top + 5);
        well->mouseDrag(left + 6, top + 6);
        well->mouseUp(left + 6, top + 6);
        // Sets the image back to none while the control still exists, after it has been drawn with
        // one.
        well->setProperty("Image", 0);
    }
    // The controls of this function are not destroyed singly, so this ends them all before the
    // logs are read.
    host.destroyAll();
}

}  // namespace

// Returns with ran false and a single problem if the plug-in does not load; otherwise ran is true
// even when problems were found, so callers need to look at both.
SessionCounts runSession() {
    SessionCounts counts;
    bkhost::HostOptions options;
    options.freshCopy = true;  // an empty routine cache, whatever ran before in this process
    bkhost::Host host(options);
    if (!host.pluginLoaded()) {
        counts.problems.push_back("the plug-in could not be loaded: " + host.loadError());
        return counts;
    }
    // Kept apart from counts.problems, because the host's own list is assigned to that below and
    // would overwrite entries made earlier.
    std::vector<std::string> sessionProblems;
    drawEveryLook(host, sessionProblems);
    exercise(host);
    counts.ran = true;
    counts.lookups = static_cast<int>(host.resolverLog().size());
    // The set drops repeats: a name looked up three times adds 3 to lookups but one entry here, so
    // the gap between the two shows repeated lookups.
    counts.looked.insert(host.resolverLog().begin(), host.resolverLog().end());
    // The log also holds events and other kinds of call; only host routines can be compared with
    // the names asked of the resolver.
    for (const bkhost::CallRecord& call : host.log())
        if (call.kind == bkhost::CallKind::hostRoutine) counts.used.insert(call.name);
    counts.problems = host.problems();
    counts.problems.insert(counts.problems.end(), sessionProblems.begin(), sessionProblems.end());
    return counts;
}

}  // namespace bkbench
