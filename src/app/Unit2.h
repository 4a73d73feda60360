// The usage window: how to call the program, shown when there is nothing to start.
#pragma once

#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/Label.h"

class TForm2 : public TForm {
public:
    explicit TForm2(TApplication& owner);

    TLabel Label1;
    TLabel Label2;
    TButton Button1;

    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender);
};

extern TForm2* Form2;
