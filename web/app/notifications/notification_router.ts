import { getActiveOrganisation, setActiveOrganisation } from '../auth';
import { setActiveViewByName, useAppStore } from '../navigation';
import type { ChannelLike } from './lib/channel_references';
import { routeNotification } from './lib/notification_router';

/** Opens what a notification points at; answers false when nothing fits. */
function open(link: string | null | undefined, resourceType: string | null | undefined, channels?: readonly ChannelLike[]): boolean {
  const target = routeNotification(link, resourceType, {
    activeOrganisationId: getActiveOrganisation(),
    isDirectChannel: (id) => channels?.find((c) => c.id === id)?.type === 'direct',
  });
  if (!target) return false;
  if (target.organisationId) {
    setActiveOrganisation(target.organisationId);
    useAppStore.getState().setOrganisation(target.organisationId);
  }
  setActiveViewByName(target.view, target.params);
  return true;
}

export const NotificationRouter = { open };
