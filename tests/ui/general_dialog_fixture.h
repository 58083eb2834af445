#pragma once
// The general dialog over a model 0 on a roll with a user-defined size: the margin and position
// groups are open.

#include "dialog_fixture.h"
#include "ui/dlg_custom_settings.h"

class General_Dialog : public Dialog_Fixture {
protected:
    General_Dialog();

    CDlgCustomSettings dialog{definition, nullptr};
};
