#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}  // namespace engine

namespace kavo {

class PanelKit;
class SlideHorizontal;

// The paged body of the tutorial panels: pages side by side that a finger drags one at a
// time, each a picture of the art folder with a heading and a text, and the row of page
// dots below them. The pages fill the room the body has left; nothing is kept.
class TutorialPages {
  public:
    struct Page {
        std::string art;  // a file of the art folder
        std::string heading;
        std::string body;
    };
    struct Parts {
        SlideHorizontal& slide;
        // Each page's picture holder, where a page may add live art over its picture.
        std::vector<engine::RectTransform*> pictures;
    };
    static Parts Build(PanelKit& k, engine::RectTransform& body, std::initializer_list<Page> pages);
};

}  // namespace kavo
