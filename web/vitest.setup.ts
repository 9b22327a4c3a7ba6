import { configure } from '@testing-library/react';

// A loaded CI machine (two cores shared with the browser suite) can take seconds to settle a screen;
// findBy and waitFor give it fifteen before they fail.
configure({ asyncUtilTimeout: 15_000 });

// As at start-up: inside a (fake) shell the kit's confirmations ask through the shell's dialog.
import { configureUiKit } from '@zentrova-one/ui';
import { nativeConfirm } from './app/bridge';
configureUiKit({ nativeConfirm });
