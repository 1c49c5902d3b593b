#pragma once

namespace zentrel {

class TForm1;
class TForm2;
class TForm3;
class TForm4;

// The program's four windows, filled in as they are created in their order; each window is handed this
// at its creation and looks the others up only when a handler runs.
struct Forms {
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
};

// The first-run installation of the program into the program groups.
class FirstRunInstaller {
  public:
    virtual ~FirstRunInstaller() = default;
    virtual void installProgramGroups() = 0;
};

} // namespace zentrel
