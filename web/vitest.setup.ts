import { configure } from '@testing-library/react';

// A loaded CI machine can take more than the default second to settle a screen;
// findBy and waitFor give it five before they fail.
configure({ asyncUtilTimeout: 5000 });

// As at start-up: inside a (fake) shell the kit's confirmations ask through the shell's dialog.
import { configureUiKit } from '@zentrova-one/ui';
import { nativeConfirm } from './app/bridge';
configureUiKit({ nativeConfirm });
