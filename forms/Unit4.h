#pragma once
// About: the title, the makers of the game and the licence.

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TForm4 : public vcl::TForm {
public:
    TForm4();

    vcl::TImage* Image1; // logo
    vcl::TImage* Image2; // portrait
    vcl::TLabel* Label1; // title
    vcl::TLabel* Label2; // the credit, word by word
    vcl::TLabel* Label3;
    vcl::TLabel* Label4;
    vcl::TLabel* Label5;
    vcl::TLabel* Label6;
    vcl::TLabel* Label7; // the year
    vcl::TImage* Image3; // emblem
    vcl::TButton* Button1;
    vcl::TMemo* Memo1; // the legal notice

    void Button1Click();
};

extern TForm4* Form4;
