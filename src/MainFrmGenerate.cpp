#include "MainFrm.h"

void TMainForm::cxButton1Click() {
    // Filled in with the generate action.
}
