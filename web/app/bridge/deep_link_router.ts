import { toast } from '@zentrova-one/ui';
import { setActiveViewByName, useAppStore } from '../navigation';
import type { ViewParams } from '../navigation';
import { writeStoredValue } from '../platform';
import { acceptConnectFlow } from './connect_flows';
import {
  CONNECT_RETRY_TEXT,
  hrmsConnectFailed,
  PENDING_EMAIL_CONNECT_KEY,
  PROVIDER_CONNECT_ERROR_REASONS,
  socialConnectFailed,
  UNREQUESTED_CONNECT_TEXT,
} from './deep_link_texts';
import { routeDeepLink, type DeepLinkAction } from './deep_links';
import { invoke, isDesktopShell, listen, type Unlisten } from './shell';

/** What acting on a link touches; the app's store and toasts unless a test gives others. */
export interface DeepLinkTargets {
  setActiveView(view: string, params?: ViewParams): void;
  enterGuestMode(token: string): void;
  setPendingSocialConnectToken(token: string): void;
  storePendingEmailConnect(token: string): void;
  showError(text: string): void;
}

export function appDeepLinkTargets(onGuestToken?: (token: string) => void): DeepLinkTargets {
  const store = () => useAppStore.getState();
  return {
    setActiveView: (view, params) => setActiveViewByName(view, params),
    enterGuestMode: (token) => {
      store().setGuestMeetingToken(token);
      onGuestToken?.(token);
    },
    setPendingSocialConnectToken: (token) => store().setPendingSocialConnectToken(token),
    storePendingEmailConnect: (token) => writeStoredValue(PENDING_EMAIL_CONNECT_KEY, token),
    showError: (text) => void toast.error(text),
  };
}

function act(action: DeepLinkAction, to: DeepLinkTargets): void {
  switch (action.kind) {
    case 'guest':
      to.enterGuestMode(action.token);
      return;
    case 'view':
      to.setActiveView(action.view, action.params);
      return;
    case 'hrms-integrations':
      to.setActiveView('settings', { settingsSection: 'migration' });
      if (action.status === 'error') to.showError(hrmsConnectFailed(action.reason || CONNECT_RETRY_TEXT));
      return;
    case 'email-connect':
      if (action.connect) {
        if (acceptConnectFlow('email')) to.storePendingEmailConnect(action.connect);
        else to.showError(UNREQUESTED_CONNECT_TEXT);
      }
      to.setActiveView('email', { emailTab: 'accounts' });
      return;
    case 'social-connect':
      to.setActiveView('social', { socialTab: 'accounts' });
      if (action.status === 'select' && action.connect) {
        if (acceptConnectFlow('social')) to.setPendingSocialConnectToken(action.connect);
        else to.showError(UNREQUESTED_CONNECT_TEXT);
      } else if (action.status === 'error') {
        acceptConnectFlow('social');
        const text = (action.reason && PROVIDER_CONNECT_ERROR_REASONS[action.reason]) || CONNECT_RETRY_TEXT;
        to.showError(socialConnectFailed(text));
      }
      return;
  }
}

/**
 * Acts on one delivery of links, in order: the first link that matches a form
 * acts and ends the walk, except an e-mail connect link, after which the walk
 * goes on. Links that match no form are passed over.
 */
export function handleDeepLinks(delivery: unknown, to: DeepLinkTargets): void {
  const urls = (Array.isArray(delivery) ? delivery : [delivery]).filter((url): url is string => typeof url === 'string');
  for (const url of urls) {
    const action = routeDeepLink(url);
    if (!action) continue;
    act(action, to);
    if (action.kind !== 'email-connect') return;
  }
}

let startLinkRead = false;

/**
 * Starts routing deep links (inside the shell only): the links that launched
 * the program, read once per page, then every "deep-link://new-url" delivery.
 * The answer stops listening.
 */
export function startDeepLinkRouting(to: DeepLinkTargets = appDeepLinkTargets()): () => void {
  if (!isDesktopShell()) return () => {};
  let stopped = false;
  let unlisten: Unlisten | null = null;
  if (!startLinkRead) {
    startLinkRead = true;
    invoke<unknown>('get_deep_link')
      // acted on even when a strict-mode remount stopped this router meanwhile: it is read only once
      .then((urls) => handleDeepLinks(urls ?? [], to))
      .catch(() => {
        // no start-up link to act on
      });
  }
  void listen<unknown>('deep-link://new-url', (urls) => handleDeepLinks(urls, to)).then((stop) => {
    if (stopped) stop();
    else unlisten = stop;
  });
  return () => {
    stopped = true;
    (unlisten as Unlisten | null)?.();
  };
}

/** Lets the start-up link be read again (tests). */
export function resetDeepLinkRouting(): void {
  startLinkRead = false;
}
