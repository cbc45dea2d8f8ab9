#pragma once
// Help: a warning and the rules of play.

#include "Forms.h"
#include "StdCtrls.h"

class TForm5 : public vcl::TForm {
public:
    TForm5();

    vcl::TLabel* Label1; // title
    vcl::TLabel* Label2; // "Attention!"
    vcl::TButton* Button1;
    vcl::TMemo* Memo1; // the warning
    vcl::TMemo* Memo2; // the rules

    void Button1Click();
};

extern TForm5* Form5;
