#import "back/two/two.h"
