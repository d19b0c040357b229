#pragma once

class Button;
struct MyStarModel;

// What the owner of follow-list rows answers: the user tapped a row's follow button. The row
// never changes the button itself; the owner selects or clears it once the server agreed.
class MyStarCellDelegate
{
public:
    virtual ~MyStarCellDelegate() = default;
    virtual void stateBtnClick(Button* button, const MyStarModel& model) = 0;
};
