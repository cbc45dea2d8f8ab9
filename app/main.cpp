// Тюбельки: the shell game. Start-up only: the five windows, then the game runs.

#include "Application.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

using namespace vcl;

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    Application->SetIcon(":/pictures/tyubelki.ico");
    Application->SetDesktopName(TYUBELKI_APP_ID);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    return Application->Run();
}
