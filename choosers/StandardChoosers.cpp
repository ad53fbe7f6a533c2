// The built-in choosers entered into the dispatch: each module's install
// function, or the chooser itself when it has none.
#include "choosers/AngleChooser.h"
#include "choosers/AttributeChoosers.h"
#include "choosers/ChooserDispatch.h"
#include "choosers/ColorChooser.h"
#include "choosers/CommandChoosers.h"
#include "choosers/TextColorChooser.h"
#include "choosers/TurtleTextChooser.h"
#include "choosers/files/FileChooserInstall.h"

namespace kestrawn::choosers {

void InstallStandardChoosers(ChooserDispatch& dispatch) {
  dispatch.Register(57, RunDebugChooser);
  InstallAttributeChoosers(dispatch);
  InstallAngleChooser(dispatch);
  InstallTextColorChooser(dispatch);
  InstallTurtleTextChooser(dispatch);
  InstallColorChooser(dispatch);
  InstallFileChoosers(dispatch);
}

}  // namespace kestrawn::choosers
