/*
 * Holds the Chinese texts for prompts, the help box and a start without a display as constants
 * with static storage, so pointers to them stay valid for the whole run.
 */
#include "platform/types.h"
#include "res/resources.h"

namespace sorvane::res {

using namespace platform;  // the layer's styles, ids and prompt ids

const std::array<PromptString, 4> kPromptTexts{{
    {AFX_IDP_PARSE_REAL, "请输入一个数字。"},
    {AFX_IDP_PARSE_INT, "请输入一个整数。"},
    {AFX_IDP_INTERNAL_FAILURE, "出现内部应用程序错误。"},
    {AFX_IDP_FAILED_MEMORY_ALLOC, "内存不足。"},
}};

// Adjacent literals join into one string; only a \n\n pair starts a new paragraph.
const char kHelpBody[] =
    "谱仪参数计算：选择谱仪型号与CCD（或自定义参数），计算入射角、衍射角、线色散、"
    "像素带宽、单色带宽（FWHM）、起止波长和光谱范围。\n\n"
    "光栅计算：由光栅方程求入射角、衍射角或中心波长；并在波长（nm）、波数（cm-1）"
    "与光子能量（eV）之间换算。\n\n"
    "键盘：Ctrl+Tab 或 Ctrl+PageDown 切换到下一页，Ctrl+Shift+Tab 或 Ctrl+PageUp 切换到上一页；"
    "方向键在一组单选按钮中选择。\n\n"
    "覆盖与像素表：计算后，在结果框的右键菜单中选择“覆盖与像素表…”，或在谱仪参数计算页按 Ctrl+I，"
    "打开一个窗口，查看探测器上每个像素的波长、波数与拉曼位移，级次重叠与分辨率估计，"
    "并把像素表复制到剪贴板。\n\n"
    "本程序不读写任何文件。";

const char kNoDisplayText[] = "无法连接到图形显示";

}  // namespace sorvane::res
