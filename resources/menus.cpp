/*
 * Holds the main frame's menus, toolbar, accelerators and string table as static data. Item, Sep
 * and Popup build MenuItem values, and the popup builders assemble them into trees. Menu,
 * ToolbarButtons and Accelerators each build a function-local static on first call and return
 * references to it, which stay valid for the life of the program. CommandString splits one
 * string-table entry into a status prompt and a tooltip. ResourceString returns the fixed strings
 * of the frame and of the two document resources.
 */
#include "resources/menus.h"

#include <map>

namespace res {
namespace {

// A leaf entry: an id and text, with no child items.
MenuItem Item(int id, const char* text) { return MenuItem{id, text, {}}; }
// A default MenuItem, with id ID_SEPARATOR and empty text. That is exactly the pair IsSeparator
// tests for.
MenuItem Sep() { return MenuItem{}; }
// A popup keeps the ID_SEPARATOR id but has text and items, so IsSeparator is false and IsPopup is
// true. A popup given no items would count as neither.
MenuItem Popup(const char* text, std::vector<MenuItem> items) { return MenuItem{ID_SEPARATOR, text, std::move(items)}; }

// The text and graph child menus share their File and Help popups.
MenuItem ChildFile() {
  // The child File menu has Print, Print Setup, Close and Exit, and no Open or Save.
  return Popup("&File", {Item(ID_FILE_PRINT, "&Print...\tCtrl+P"), Item(ID_FILE_PRINT_SETUP, "P&rint Setup..."),
                         Sep(), Item(ID_FILE_CLOSE, "Close"), Sep(), Item(ID_APP_EXIT, "E&xit")});
}
MenuItem ChildHelp() {
  return Popup("&Help", {Item(ID_CONTACT_INFORMATION, "Contact Information"),
                         Item(ID_MENU_INFORMATION, "Menu Information"),
                         Item(ID_FILE_EXTENSIONS, "File Extensions in VARDO Model"),
                         Item(ID_SIGNIFICANT_FIGURES, "Significant Figures in VARDO Model"), Sep(),
                         Item(ID_APP_ABOUT, "About VARDO Lead Model...")});
}
// The graph menu uses this popup whole, and MainMenu reuses its three items as the tail of the
// main Output popup.
MenuItem GraphRenames() {
  return Popup("&Output", {Item(ID_RENAME_LIN, "Rename Blood Media Graph File (*.lin)"),
                           Item(ID_RENAME_GRF, "Rename Single Run Graph File (*.grf)"),
                           Item(ID_RENAME_LAY, "Rename Multiple Run Graph File (*.lay)")});
}
MenuItem ViewPopup() {
  return Popup("&View", {Item(ID_VIEW_STATUS_BAR, "Status Bar"), Item(ID_VIEW_TOOLBAR, "Toolbar")});
}

std::vector<MenuItem> MainMenu() {
  // Only the three rename items are taken; the popup's own text is dropped.
  std::vector<MenuItem> output = GraphRenames().items;
  // Three entries are put before the rename items, so Output reads: view text, rename text,
  // separator, then the .lin, .grf and .lay renames.
  output.insert(output.begin(), {Item(ID_VIEW_TEXT_RESULT, "View Text Result File (*.txt)"),
                                 Item(ID_RENAME_TEXT, "Rename Text Result File (*.txt)"), Sep()});
  // The menu bar shows these eight popups in this order, from File to Help.
  return {
      Popup("&File", {Item(ID_LOAD_INPUT_SET, "&Open"), Item(ID_SAVE_INPUT_SET, "&Save"), Sep(),
                      Item(ID_FILE_PRINT, "&Print...\tCtrl+P"), Item(ID_FILE_PRINT_SETUP, "P&rint Setup..."), Sep(),
                      Item(ID_FILE_CLOSE, "&Close"), Sep(), Item(ID_APP_EXIT, "E&xit")}),
      Popup("&Start", {Item(ID_BEGINNER_WIZARD, "Start &Beginner Wizard"),
                       Item(ID_TOGGLE_STARTUP_PROMPT, "&Prompt me for Advanced/Beginner Mode at Startup"),
                       Item(ID_SELECT_RUN_MODE, "Select &Run Mode")}),
      ViewPopup(),
      Popup("&Parameter Input",
            {Item(ID_AIR_DATA, "&Air Data"), Item(ID_DIET_DATA, "&Dietary Data"),
             Item(ID_WATER_DATA, "Drinking &Water Data"), Item(ID_SOIL_DATA, "&Soil/Dust Data"),
             Item(ID_MATERNAL_DATA, "&Maternal Data"), Item(ID_OTHER_DATA, "A&lternate Source Data"),
             Item(ID_GIBIO_DATA, "&GI Values/Bioavailability"), Sep(), Item(ID_RESET_PARAMETERS, "&Reset All Parameters"),
             Sep(), Item(ID_LOAD_INPUT_SET, "Load Input From File (*.svd)"),
             Item(ID_SAVE_INPUT_SET, "Save Input To File (*.svd)")}),
      Popup("&Computation",
            {Item(ID_SINGLE_RUN, "Run the Model (Single Run)"), Item(ID_MULTIPLE_RUNS, "Multiple Runs"), Sep(),
             Item(ID_BLOOD_VS_MEDIA, "Blood Pb vs. Media Pb"), Item(ID_FIND_SOIL_CONC, "Find Soil Pb Concentration"),
             Sep(),
             Popup("Batch Mode Model Runs", {Item(ID_BATCH_RUN, "Execute Batch Run (*.dat)"),
                                             Item(ID_VIEW_BATCH_OUTPUT, "View Batch Output File (*.txt)"),
                                             Item(ID_RENAME_BATCH, "Rename Batch Output File (*.txt)")})}),
      Popup("&Output", output),
      Popup("&Graph", {Item(ID_GRAPH_LINE, "Blood Pb Conc vs. Media Pb Conc (*.lin)"), Sep(),
                       Item(ID_GRAPH_PERCENT, "Distribution Probability Percent (*.grf)"),
                       Item(ID_GRAPH_DENSITY, "Distribution Probability Density (*.grf)"), Sep(),
                       Item(ID_GRAPH_MULTI_PERCENT, "Distribution Prob. for Multiple Runs (*.lay)"),
                       Item(ID_GRAPH_MULTI_DENSITY, "Prob. Density for Multiple Runs (*.lay)")}),
      Popup("&Help", {Item(ID_VIEW_HELP, "View Help"), Sep(),
                      Item(ID_CONTACT_INFORMATION, "Contact Information and Feedback"),
                      Item(ID_MENU_INFORMATION, "Menu Information"),
                      Item(ID_FILE_EXTENSIONS, "File Extensions in VARDO Model"),
                      Item(ID_SIGNIFICANT_FIGURES, "Significant Figures in VARDO Model"), Sep(),
                      Item(ID_APP_ABOUT, "About VARDO Lead Model...")}),
  };
}

}  // namespace

// The statics are built once, on the first call. C++ makes that initialization thread-safe, and
// the returned reference stays valid. The text menu has two popups (File, Help) and the graph menu
// four (File, Output, View, Help). Any other id gets the empty list.
const std::vector<MenuItem>& Menu(int resourceId) {
  static const std::vector<MenuItem> main = MainMenu();
  // ChildFile and ChildHelp run separately for each menu, so the text and graph menus hold their
  // own copies.
  static const std::vector<MenuItem> text = {ChildFile(), ChildHelp()};
  static const std::vector<MenuItem> graph = {ChildFile(), GraphRenames(), ViewPopup(), ChildHelp()};
  static const std::vector<MenuItem> none;
  switch (resourceId) {
    case IDR_MAINFRAME: return main;
    case IDR_TEXTTYPE: return text;
    case IDR_GRAPHTYPE: return graph;
    default: return none;
  }
}

const std::vector<int>& ToolbarButtons() {
  // Eighteen entries with three ID_SEPARATOR dividers, grouped as: load and save; reset; the seven
  // data dialogs; the five run commands.
  static const std::vector<int> buttons = {
      ID_TB_LOAD,   ID_TB_SAVE,          ID_SEPARATOR,         ID_TB_RESET,      ID_SEPARATOR,
      ID_TB_AIR,    ID_TB_DIET,          ID_TB_WATER,          ID_TB_SOIL,       ID_TB_MATERNAL,
      ID_TB_OTHER,  ID_TB_GIBIO,         ID_SEPARATOR,         ID_TB_SINGLE_RUN, ID_TB_MULTIPLE_RUNS,
      ID_TB_BLOOD_VS_MEDIA, ID_TB_FIND_SOIL, ID_TB_BATCH};
  return buttons;
}

const std::vector<Accelerator>& Accelerators() {
  // Copy, cut, paste and undo each have two key sequences bound to the same command id.
  static const std::vector<Accelerator> table = {
      {"Ctrl+C", ID_EDIT_COPY},      {"Ctrl+Ins", ID_EDIT_COPY},   {"Ctrl+X", ID_EDIT_CUT},
      {"Shift+Del", ID_EDIT_CUT},    {"Ctrl+V", ID_EDIT_PASTE},    {"Shift+Ins", ID_EDIT_PASTE},
      {"Ctrl+Z", ID_EDIT_UNDO},      {"Alt+Backspace", ID_EDIT_UNDO}, {"Ctrl+N", ID_FILE_NEW},
      {"Ctrl+O", ID_FILE_OPEN},      {"Ctrl+P", ID_FILE_PRINT},    {"Ctrl+S", ID_FILE_SAVE},
      {"F6", ID_NEXT_PANE},          {"Shift+F6", ID_PREV_PANE},
  };
  return table;
}

// The table is built on the first call. Each lookup copies the entry and splits it at its first
// newline.
CommandText CommandString(int id) {
  // Prompt, then tooltip after "\n", as one entry per id.
  static const std::map<int, const char*> table = {
      {ID_LOAD_INPUT_SET, " Loads Input Parameters From a Saved (*.svd) File"},
      {ID_SAVE_INPUT_SET, " Saves All Input Parameters to a (*.svd) File"},
      {ID_FILE_PRINT, "Prints the active document\nPrint"},
      {ID_FILE_PRINT_SETUP, "Changes the printer and the printing options\nPrint Setup"},
      {ID_FILE_CLOSE, "Closes the active document\nClose"},
      {ID_APP_EXIT, "Quits the application\nExit"},
      {ID_BEGINNER_WIZARD, "Restart the Beginner Wizard"},
      {ID_TOGGLE_STARTUP_PROMPT, "Prompt me for Advanced/Beginner Mode"},
      {ID_SELECT_RUN_MODE, " Select Research Mode or Site Risk Assessment"},
      {ID_VIEW_STATUS_BAR, " Shows or Hides the Status Bar"},
      {ID_VIEW_TOOLBAR, " Shows or Hides the Toolbar"},
      {ID_AIR_DATA, " Opens the Air Data Input Dialog"},
      {ID_DIET_DATA, " Opens the Dietary Data Input Dialog"},
      {ID_WATER_DATA, " Opens the Drinking Water Data Input Dialog"},
      {ID_SOIL_DATA, " Opens the Soil/Dust Data Input Dialog"},
      {ID_MATERNAL_DATA, " Opens the Maternal Data Input Dialog"},
      {ID_OTHER_DATA, " Opens the Alternate Source Data Input Dialog"},
      {ID_GIBIO_DATA, " Opens the GI Values/Bioavailability Input Dialog"},
      {ID_RESET_PARAMETERS, " Resets All Input Parameters"},
      {ID_SINGLE_RUN, " Runs a Single Model Simulation"},
      {ID_MULTIPLE_RUNS, " Performs Multiple Model Simulations"},
      {ID_BLOOD_VS_MEDIA, " Computes a Linear Blood Pb vs. Media Pb Relationship"},
      {ID_FIND_SOIL_CONC, " Finds Soil Pb Concentration"},
      {ID_BATCH_RUN, " Execute a Batch Mode Model Simulation (*.dat)"},
      {ID_VIEW_BATCH_OUTPUT, " View the Batch Run Output File (*.txt)"},
      {ID_RENAME_BATCH, " Rename the Batch MRun Output File (*.txt)"},
      {ID_VIEW_TEXT_RESULT, " View the Output Text File (*.txt)"},
      {ID_RENAME_TEXT, " Rename the OUtput Text File (*.txt)"},
      {ID_RENAME_LIN, " Rename the Blood Lead vs. Media Lead Graph File (*.lin)"},
      {ID_RENAME_GRF, " Rename the Single Run Graph File (*.grf)"},
      {ID_RENAME_LAY, " Rename Multiple Run Graph File (*.lay)"},
      {ID_GRAPH_LINE, " Displays the Blood Pb vs. Media Pb Linear Graph (*.lin)"},
      {ID_GRAPH_PERCENT, " Display a Single Distribution Probability Percent Curve (*.grf)"},
      {ID_GRAPH_DENSITY, " Displays a Single Distribution Probability Density Curve (*.grf)"},
      {ID_GRAPH_MULTI_PERCENT, " Displays a Multiple Probability Distribution Curve (*.lay)"},
      {ID_GRAPH_MULTI_DENSITY, " Displays a Multiple Probability Density Curve (*.lay)"},
      {ID_CONTACT_INFORMATION, " Display Contact Information"},
      {ID_FILE_EXTENSIONS, " Display the VARDO Model File Extensions"},
      {ID_APP_ABOUT, "Shows the program's version\nAbout"},
      // Toolbar twins: the prompt of the menu command, then the button's tooltip.
      {ID_TB_LOAD, " Loads Input Parameters From a Saved (*.svd) File\nLoad Parameters From a Saved File (*.svd)"},
      {ID_TB_SAVE, " Saves All Input Parameters to a (*.svd) File\n Save Input Parameters to File (*.svd)"},
      {ID_TB_RESET, " Resets All Input Parameters\n Reset Input Parameters to Default Values"},
      {ID_TB_AIR, " Opens the Air Data Input Dialog\nAir Data Input"},
      {ID_TB_DIET, " Opens the Dietary Data Input Dialog\nDietary Data Input"},
      {ID_TB_WATER, " Opens the Drinking Water Data Input Dialog\nDrinking Water Data Input"},
      {ID_TB_SOIL, " Opens the Soil/Dust Data Input Dialog\nSite Specific Soil / Dust Data Input"},
      {ID_TB_MATERNAL, " Opens the Maternal Data Input Dialog\nMaternal Data Input"},
      {ID_TB_OTHER, " Opens the Alternate Source Data Input Dialog\nAlternate Source Data Input"},
      {ID_TB_GIBIO, " Opens the GI Values/Bioavailability Input Dialog\nGI Values / Bioavailability Input"},
      {ID_TB_SINGLE_RUN, " Runs a Single Model Simulation\nRun the Model: Single Run"},
      {ID_TB_MULTIPLE_RUNS, " Performs Multiple Model Simulations\nMultiple Runs"},
      {ID_TB_BLOOD_VS_MEDIA, " Computes a Linear Blood Pb vs. Media Pb Relationship\nBlood Lead Concentration vs. Media Lead"},
      {ID_TB_FIND_SOIL, " Finds Soil Pb Concentration\nFind Soil Pb Concentration"},
      {ID_TB_BATCH, " Execute a Batch Mode Model Simulation (*.dat)\nExecute Batch Mode Run (*.dat)"},
  };
  const auto it = table.find(id);
  // An id not in the table gives both prompt and tooltip empty.
  if (it == table.end()) return {};
  const std::string entry = it->second;
  const size_t nl = entry.find('\n');
  // An entry with no newline is all prompt. For example, ID_BEGINNER_WIZARD gives the prompt
  // "Restart the Beginner Wizard" and an empty tooltip.
  if (nl == std::string::npos) return {entry, {}};
  // "Prints the active document\nPrint" gives the prompt "Prints the active document" and the
  // tooltip "Print". A leading space is kept as it stands in either part.
  return {entry.substr(0, nl), entry.substr(nl + 1)};
}

// The main frame's id gives kFrameTitle. The two document ids give fixed strings whose fields are
// separated by "\n". Any other id gives null.
const char* ResourceString(int id) {
  switch (id) {
    case IDR_MAINFRAME: return kFrameTitle;
    case IDR_TEXTTYPE:
      return "Table\nTable\n\n\n.txt\nGraph Lead Table File(*.led)\ntxt\nLeadFileType\nGraph Lead Table VARDO Model "
             "File Type";
    case IDR_GRAPHTYPE:
      return "Graph\nGraph\n\n\n.txt\nLead Table File (*.led)\n.led\n\nLeadFileType\nGraph Lead Table VARDO Model "
             "File Type";
    default: return nullptr;
  }
}

}  // namespace res
