// What the stress driver predicts of one class: each class's model lives in its own file
// (model_<class>.cpp) and answers the driver's questions at the points of an operation where the
// classes differ. A class without a model of its own (Separator) does nothing the driver follows.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

#include "tests/stress/run.h"

namespace bkstress {

class ClassModel {
public:
    virtual ~ClassModel() = default;

    // After the host placed the control: what construct stored.
    virtual void placed(Run&, ControlModel&) const {}
    // The references and description locks the plug-in lets go of when it destructs the control.
    virtual void dropHeld(Run&, ControlModel&) const {}
    // After callSlot(slot) on the control.
    virtual void slotCalled(Run&, ControlModel&, int /*slot*/) const {}
    // Right after the setter ran: what the model takes from the record, checked and adopted now,
    // since propertySet may be applied only after the event the setter ran inside, when later
    // code may have set the property again.
    virtual Word adoptAfterSet(Run&, ControlModel&, const std::string& /*name*/, Word /*value*/) const { return 0; }
    // After the property was set to value, with what adoptAfterSet adopted then; false when the
    // model does not follow that property.
    virtual bool propertySet(Run&, ControlModel&, const std::string& /*name*/, Word /*value*/, Word /*read*/) const {
        return false;
    }
    // What reading the property must give, when the model knows it.
    virtual std::optional<Word> propertyRead(const ControlModel&, const std::string& /*name*/) const {
        return std::nullopt;
    }
    // The class's own methods, and assignments to its List: the call made, and what it changes in
    // the model, which the driver applies at once, or where the event the call ran inside is
    // modelled (Run::runInside).
    virtual Deferred callMethod(Run&, ControlModel&, const Operation&) const { return {}; }
    virtual Deferred assignList(Run&, ControlModel&, const Operation&) const { return {}; }

    // A press the class runs whole instead of answering mouseDown (the bevel button's menu);
    // false when it is an ordinary press.
    virtual bool runsPress(Run&, ControlModel&, const Operation&) const { return false; }
    // After mouseDown at (x, y) with the bounds the plug-in sees: the answer it must give, when
    // the model knows it.
    virtual std::optional<bool> mouseDown(Run&, ControlModel&, int32_t /*x*/, int32_t /*y*/,
                                          const Rect16& /*bounds*/) const {
        return std::nullopt;
    }
    virtual void mouseDrag(Run&, ControlModel&, int32_t /*x*/, int32_t /*y*/, const Rect16& /*bounds*/) const {}
    virtual void beforeMouseUp(Run&, ControlModel&) const {}
    virtual void mouseUp(Run&, ControlModel&) const {}
    // After idle, with the host's call log of that call alone.
    virtual void idle(Run&, ControlModel&) const {}

    // The control keeps menu rows, read back through List after each operation that may change them.
    virtual bool hasRows() const { return false; }
    // The Value byte in the record, which the host reads itself, follows ControlModel::value.
    virtual bool storesValue() const { return false; }
};

// The model of the class of that name (a model that follows nothing for a class it does not know).
const ClassModel& classModel(const std::string& className);

const ClassModel& bevelButtonModel();
const ClassModel& chasingArrowsModel();
const ClassModel& disclosureTriangleModel();
const ClassModel& imageWellModel();
const ClassModel& littleArrowsModel();
const ClassModel& placardModel();
const ClassModel& popupArrowModel();

}  // namespace bkstress
