#pragma once
// The small clinic the dashboard shows: the floor with four rows of seats,
// three walls, the reception desk, the pharmacy counter on the left, the
// treatment room on the right, and on the back wall the institution's name,
// the doctor on duty with his photo and telephone, and the reminder board.
// The objects keep the names the main window's pop-up menus use.

#include "UMain3DScene.h"

struct TMain3DClinic {
    // Builds the clinic under the scene's root (Dummy_House).
    explicit TMain3DClinic(TMain3DScene *scene);

    TMain3DObject *Dummy_House;
    TMain3DObject *Cube_Floor;
    TMain3DObject *Dummy_ZuoWei1;
    TMain3DObject *Dummy_ZuoWei2;
    TMain3DObject *Dummy_ZuoWei3;
    TMain3DObject *Dummy_ZuoWei4;
    TMain3DObject *Cube_WallLeft;
    TMain3DObject *Cube_WallRight;
    TMain3DObject *Cube_WallBack;
    TMain3DObject *Dummy_WelcomeTable;
    TMain3DObject *Text3D_DaoYiTai;
    TMain3DObject *Cube_GuaHaoShouFei;
    TMain3DObject *Text3D_ZuiJinJiaoFei;
    TMain3DObject *Text3D_YaoFangShouFei;
    TMain3DObject *Text3D1;
    TMain3DObject *Layer3D_TuPian;
    TMain3DObject *Text3D_JiGouMingCheng;
    TMain3DObject *Text3D_JinRiZuoZhen;
    TMain3DObject *Text3D_ZuoZhenYiSheng;
    TMain3DObject *Text3D_LianXiDianHua;
    TMain3DObject *Cube_GuaXiang;
    TMain3DObject *Layer3D_TiShi;

    // The texture keys of the operator's photo and of the reminder board.
    static const QString kPhotoTexture;
    static const QString kBoardTexture;
    // The board's size in pixels (its texture) and in the model's units.
    static const QSize kBoardPixels;

    // The picture frame shows the photo as it is, as wide as the photo's
    // proportions ask; without a photo it shows a neutral portrait.
    void SetPhoto(const QImage &photo);
};
