import type { FeatureRuntime } from '../app/manifest';
import { EmailSetupOverlay } from './components/email_setup_overlay';
import { useWorkspaces } from '../app/members';
import { adminSearch } from './search/admin_search';

/** Administration at start-up: its source of the search palette, the e-mail set-up prompt over the workspace, the organisation's workspaces. */
export const adminRuntime: FeatureRuntime = {
  search: [adminSearch],
  frameOverlays: [EmailSetupOverlay],
  useWorkspaces: (organisationId) => useWorkspaces(organisationId).data,
};
