import { lazy, type ComponentType } from 'react';
import { VIEW_IDS, type ViewId } from '../navigation';
import { HomePage } from './components/home_page';
import { ViewPlaceholderPage } from './components/view_placeholder_page';

const SettingsPage = lazy(() => import('../settings/components/settings_page').then((m) => ({ default: m.SettingsPage })));
const ChannelScreen = lazy(() => import('../../messaging/components/channel_screen').then((m) => ({ default: m.ChannelScreen })));
const DmScreen = lazy(() => import('../../messaging/components/dm_screen').then((m) => ({ default: m.DmScreen })));
const InboxView = lazy(() => import('../notifications/components/inbox_view').then((m) => ({ default: m.InboxView })));

/** The pages built so far; every other catalogued view shows the placeholder page. */
const BUILT_PAGES: Partial<Record<ViewId, ComponentType>> = {
  home: HomePage,
  channel: ChannelScreen,
  dm: DmScreen,
  inbox: InboxView,
  settings: SettingsPage,
};

/** Every catalogued view id and the page that shows it. */
export const ViewRegistry: Readonly<Record<ViewId, ComponentType>> = Object.fromEntries(
  VIEW_IDS.map((view) => [view, BUILT_PAGES[view] ?? ViewPlaceholderPage]),
) as Record<ViewId, ComponentType>;

export function isBuiltPage(view: ViewId): boolean {
  return BUILT_PAGES[view] !== undefined;
}
