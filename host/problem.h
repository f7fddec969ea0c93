// What kind of fault a problem the host records is, beside its text: a test or the stress driver
// matches the kind and never searches the text, which may be reworded freely.
#pragma once

namespace bkhost {

enum class ProblemKind {
    // The plug-in could not be loaded, or the host ran out of something of its own (log entries,
    // canvases, event trampolines, memory for an instance).
    hostSetup,
    // A test (not the plug-in) used the host wrongly: a record read after its control was
    // destroyed, a slot or member that does not exist, a control destroyed twice.
    testMisuse,
    // A test retained an object that is no live object any more.
    retainOfDeadObject,
    // A test released an object that holds no reference any more.
    releaseWithoutReference,
    // The plug-in passed a handle that names no object of the wanted kind, a null record, or a
    // device context that is no control's canvas.
    badArgument,
    // The plug-in used an object after its last reference was released.
    useAfterRelease,
    // The plug-in asked the resolver for a routine the host does not have.
    unknownRoutine,
    // The plug-in registered a class twice or registered more than the host can serve.
    registration,
    // The host called a handler or PerformAction the plug-in asked for but that does not exist.
    missingCallback,
    // The bytes around an instance record were overwritten.
    recordOverrun,
    // The plug-in touched the record of a destroyed control.
    destroyedRecordTouched,
    // The plug-in touched one of its heap blocks after freeing it.
    freedBlockTouched,
    // A control's canvas came back with other objects selected or other state.
    canvasChanged,
    // Graphics contexts from KOVAGetControlGraphics were not released.
    graphicsNotReleased,
    // drawPicturePrimitive was given a destination that is not the picture's size.
    pictureSizeMismatch,
    // The plug-in still held references to strings when the host ended (Host::finish).
    stringsStillLocked,
    // unlockPictureDescription without a description lock.
    unlockWithoutLock,
    // The plug-in's heap or the stand-in's strictness checks reported a fault.
    heapMisuse,
    strictness,
    // Recorded through Host::addProblem by a test.
    reportedByTest,
};

}  // namespace bkhost
