/*
 * Gathers the four dialog templates into one function-local static table, built on the first call
 * and handed out by reference.
 */
#include "ui/dialog_resources.h"

#include "dialog_templates.h"

const HT_Dialog_Resources& trv8_dialog_resources() {
    static const HT_Dialog_Template templates[] = {ui::templates::dialog_101, ui::templates::dialog_105,
                                                   ui::templates::dialog_111, ui::templates::dialog_112};
    static const HT_Dialog_Resources resources{templates, std::size(templates)};
    return resources;
}
