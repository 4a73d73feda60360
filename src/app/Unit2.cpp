#include "Unit2.h"

#include "Unit2Description.h"
#include "vcl/Application.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TApplication& owner)
    : TForm(owner, Form2Description),
      Label1(*this, Form2Label1),
      Label2(*this, Form2Label2),
      Button1(*this, Form2Button1)
{
    Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };
    OnClose = [this](TObject* sender) { FormClose(sender); };
    Loaded();
}

void TForm2::Button1Click(TObject* /*Sender*/)
{
    Application().Terminate();
}

// With the main window hidden, a usage window closed by its title bar would leave the program
// running with nothing on screen: closing it ends the program, as OK does.
void TForm2::FormClose(TObject* /*Sender*/)
{
    Application().Terminate();
}
