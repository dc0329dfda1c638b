#include "platform/atspi/atspi_roles.h"

namespace brenvik::platform {

ControlRole RoleOf(AtspiRole role) {
    switch (role) {
        case ATSPI_ROLE_PUSH_BUTTON:
        case ATSPI_ROLE_PUSH_BUTTON_MENU:
            return ControlRole::kButton;
        case ATSPI_ROLE_TOGGLE_BUTTON:
            return ControlRole::kToggleButton;
        case ATSPI_ROLE_CHECK_BOX:
            return ControlRole::kCheckBox;
        case ATSPI_ROLE_RADIO_BUTTON:
            return ControlRole::kRadioButton;
        case ATSPI_ROLE_MENU_BAR:
            return ControlRole::kMenuBar;
        case ATSPI_ROLE_MENU:
        case ATSPI_ROLE_POPUP_MENU:
            return ControlRole::kMenu;
        case ATSPI_ROLE_MENU_ITEM:
        case ATSPI_ROLE_TEAROFF_MENU_ITEM:
            return ControlRole::kMenuItem;
        case ATSPI_ROLE_CHECK_MENU_ITEM:
            return ControlRole::kCheckMenuItem;
        case ATSPI_ROLE_RADIO_MENU_ITEM:
            return ControlRole::kRadioMenuItem;
        case ATSPI_ROLE_PAGE_TAB_LIST:
            return ControlRole::kTabList;
        case ATSPI_ROLE_PAGE_TAB:
            return ControlRole::kTab;
        case ATSPI_ROLE_TEXT:
        case ATSPI_ROLE_ENTRY:
        case ATSPI_ROLE_PASSWORD_TEXT:
        case ATSPI_ROLE_EDITBAR:
        case ATSPI_ROLE_TERMINAL:
            return ControlRole::kEdit;
        case ATSPI_ROLE_LABEL:
        case ATSPI_ROLE_STATIC:
        case ATSPI_ROLE_CAPTION:
        case ATSPI_ROLE_ACCELERATOR_LABEL:
            return ControlRole::kLabel;
        case ATSPI_ROLE_STATUS_BAR:
            return ControlRole::kStatusBar;
        case ATSPI_ROLE_LIST:
        case ATSPI_ROLE_LIST_BOX:
            return ControlRole::kList;
        case ATSPI_ROLE_LIST_ITEM:
            return ControlRole::kListItem;
        case ATSPI_ROLE_COMBO_BOX:
            return ControlRole::kComboBox;
        case ATSPI_ROLE_TREE:
        case ATSPI_ROLE_TREE_TABLE:
            return ControlRole::kTree;
        case ATSPI_ROLE_TREE_ITEM:
            return ControlRole::kTreeItem;
        case ATSPI_ROLE_TABLE:
            return ControlRole::kTable;
        case ATSPI_ROLE_TABLE_CELL:
            return ControlRole::kCell;
        case ATSPI_ROLE_TOOL_BAR:
            return ControlRole::kToolBar;
        case ATSPI_ROLE_SCROLL_BAR:
            return ControlRole::kScrollBar;
        case ATSPI_ROLE_SLIDER:
            return ControlRole::kSlider;
        case ATSPI_ROLE_SPIN_BUTTON:
            return ControlRole::kSpinButton;
        case ATSPI_ROLE_PROGRESS_BAR:
        case ATSPI_ROLE_LEVEL_BAR:
            return ControlRole::kProgressBar;
        case ATSPI_ROLE_PANEL:
        case ATSPI_ROLE_FILLER:
        case ATSPI_ROLE_SCROLL_PANE:
        case ATSPI_ROLE_VIEWPORT:
        case ATSPI_ROLE_SPLIT_PANE:
        case ATSPI_ROLE_ROOT_PANE:
        case ATSPI_ROLE_LAYERED_PANE:
        case ATSPI_ROLE_GLASS_PANE:
        case ATSPI_ROLE_OPTION_PANE:
        case ATSPI_ROLE_GROUPING:
        case ATSPI_ROLE_SECTION:
        case ATSPI_ROLE_FORM:
            return ControlRole::kPanel;
        case ATSPI_ROLE_IMAGE:
        case ATSPI_ROLE_ICON:
            return ControlRole::kImage;
        case ATSPI_ROLE_LINK:
            return ControlRole::kLink;
        case ATSPI_ROLE_DIALOG:
        case ATSPI_ROLE_ALERT:
        case ATSPI_ROLE_FILE_CHOOSER:
        case ATSPI_ROLE_COLOR_CHOOSER:
        case ATSPI_ROLE_FONT_CHOOSER:
            return ControlRole::kDialog;
        case ATSPI_ROLE_FRAME:
        case ATSPI_ROLE_WINDOW:
        case ATSPI_ROLE_INTERNAL_FRAME:
            return ControlRole::kFrame;
        default:
            return ControlRole::kOther;
    }
}

}  // namespace brenvik::platform
