import type { FeatureRuntime } from '../app/manifest';
import { EmailSetupOverlay } from './components/email_setup_overlay';
import { adminSearch } from './search/admin_search';

/** Administration at start-up: its source of the search palette and the e-mail set-up prompt over the workspace. */
export const adminRuntime: FeatureRuntime = { search: [adminSearch], frameOverlays: [EmailSetupOverlay] };
