/*
 * Declares a sprite that belongs to one hole and carries a type, a state and a speed value, plus
 * the interface it reports to when it is clicked or has disappeared. create passes its arguments
 * on to createRef, which is a friend because the constructor is protected. The hole is kept as a
 * column and a row, next to an up and a down position.
 */
#pragma once

#include <cstdint>

#include "engine/scene/Sprite.h"

class miniHamsterObj;

class miniHamsterObjDeleage {
public:
    virtual ~miniHamsterObjDeleage() = default;
    virtual void onClickedHamsterObj(miniHamsterObj* object) = 0;
    virtual void onObjDisappeared(miniHamsterObj* object) = 0;
};

// A hamster, bomb or clock popping out of a hole; faster the higher its speed value (0..100).
class miniHamsterObj : public eng::Sprite {
public:
    enum Type : int16_t { CLOCK = 0, BOMB = 1 };
    enum State : int16_t { NEW = 0, UP = 1, GONE = 2 };

    static miniHamsterObj* create(int16_t type, int16_t col, int16_t row) {
        return eng::createRef<miniHamsterObj>(type, col, row);
    }
    bool init(int16_t type, int16_t col, int16_t row);
    using eng::Sprite::init;

    virtual miniHamsterObjDeleage* getDelegate() const { return delegate_; }
    virtual void setDelegate(miniHamsterObjDeleage* delegate) { delegate_ = delegate; }
    virtual int16_t getObjType() const { return type_; }
    virtual void setObjType(int16_t type) { type_ = type; }
    virtual int16_t getState() const { return state_; }
    virtual void setState(int16_t state) { state_ = state; }
    virtual int16_t getHoleCol() const { return col_; }
    virtual void setHoleCol(int16_t col) { col_ = col; }
    virtual int16_t getHoleRow() const { return row_; }
    virtual void setHoleRow(int16_t row) { row_ = row; }
    virtual int16_t getSpeedVal() const { return speed_; }
    virtual void setSpeedVal(int16_t speed) { speed_ = speed; }

    void popUp();
    void disappear();
    void onClickObj();
    void onFinished();

    eng::Vec2 getUpPosition() const { return up_; }
    eng::Vec2 getDownPosition() const { return down_; }
    // Points and seconds a tap on this type is worth.
    static int pointsOf(int16_t type) { return type >= 6 ? 20 : type >= 2 ? 10 : 0; }
    static eng::Vec2 holePosition(int col, int row);

protected:
    miniHamsterObj() = default;
    template <class T, class... Args>
    friend T* eng::createRef(Args&&... args);

private:
    // Scales speed_ to a fraction: 50 gives 0.5 and 100 gives 1. The default speed of 0 gives 0,
    // so it must not be used as a divisor unchecked.
    float pace() const { return static_cast<float>(speed_) / 100.0f; }

    // A plain pointer that owns nothing: the delegate has to outlive this object or be replaced
    // through setDelegate.
    miniHamsterObjDeleage* delegate_ = nullptr;
    // The default lies outside the two values named in Type; pointsOf rates it 10.
    int16_t type_ = 2;
    int16_t state_ = NEW;
    int16_t col_ = 0;
    int16_t row_ = 0;
    int16_t speed_ = 0;
    eng::Vec2 up_;
    eng::Vec2 down_;
};
