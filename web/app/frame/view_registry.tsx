import { lazy, type ComponentType } from 'react';
import { VIEW_IDS, type ViewId } from '../navigation';
import { ViewPlaceholderPage } from './components/view_placeholder_page';

const HomeDispatcher = lazy(() => import('../../home/components/home_dispatcher').then((m) => ({ default: m.HomeDispatcher })));
const HrDashboard = lazy(() => import('../../home/components/hr_dashboard').then((m) => ({ default: m.HrDashboard })));
const SettingsPage = lazy(() => import('../settings/components/settings_page').then((m) => ({ default: m.SettingsPage })));
const ChannelScreen = lazy(() => import('../../messaging/components/channel_screen').then((m) => ({ default: m.ChannelScreen })));
const DmScreen = lazy(() => import('../../messaging/components/dm_screen').then((m) => ({ default: m.DmScreen })));
const AiPage = lazy(() => import('./ai/components/ai_page').then((m) => ({ default: m.AiPage })));
const HelpPage = lazy(() => import('./help/help_page').then((m) => ({ default: m.HelpPage })));
const InboxView = lazy(() => import('../notifications/components/inbox_view').then((m) => ({ default: m.InboxView })));
const SavedItemsPage = lazy(() => import('../../messaging/components/saved/saved_items_page').then((m) => ({ default: m.SavedItemsPage })));
const DraftsPage = lazy(() => import('../../messaging/components/saved/drafts_page').then((m) => ({ default: m.DraftsPage })));

/** The pages built so far; every other catalogued view shows the placeholder page. */
const BUILT_PAGES: Partial<Record<ViewId, ComponentType>> = {
  home: HomeDispatcher,
  'hr-dashboard': HrDashboard,
  channel: ChannelScreen,
  dm: DmScreen,
  inbox: InboxView,
  ai: AiPage,
  help: HelpPage,
  settings: SettingsPage,
  saved: SavedItemsPage,
  drafts: DraftsPage,
};

/** Every catalogued view id and the page that shows it. */
export const ViewRegistry: Readonly<Record<ViewId, ComponentType>> = Object.fromEntries(
  VIEW_IDS.map((view) => [view, BUILT_PAGES[view] ?? ViewPlaceholderPage]),
) as Record<ViewId, ComponentType>;

export function isBuiltPage(view: ViewId): boolean {
  return BUILT_PAGES[view] !== undefined;
}
