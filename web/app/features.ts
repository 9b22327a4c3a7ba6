// Every feature the client holds, in order. Adding a feature is its folder and one line here. Each is
// imported from its definition file (also exported by its index.ts), which loads its pages lazily, so
// the list adds nothing of a feature to the first screen but its definition.
import { adminFeature } from '../admin/feature';
import { aiFeature } from '../ai/feature';
import { callsFeature } from '../calls/feature';
import { codeFeature } from '../code/feature';
import { driveFeature } from '../drive/feature';
import { emailFeature } from '../email/feature';
import { growthFeature } from '../growth/feature';
import { homeFeature } from '../home/feature';
import { hrFeature } from '../hr/feature';
import { messagingFeature } from '../messaging/feature';
import { officeFeature } from '../office/feature';
import { projectsFeature } from '../projects/feature';
import { recruitmentFeature } from '../recruitment/feature';
import { socialFeature } from '../social/feature';
import { whiteboardFeature } from '../whiteboard/feature';
import { frameViews } from './frame/frame_views';
import { registerHelpTabs } from './frame/help/help_tab_registry';
import {
  registerFrameOverlays,
  registerFrameProviders,
  registerSearchSources,
  registerSidebarSections,
  registerWorkspacesHook,
} from './frame/runtime_registry';
import type { FeatureDefinition } from './manifest';
import { registerFeatureStores, registerViews } from './navigation';
import { registerNotificationRoutes } from './notifications';
import { registerRealtimeHandlers } from './realtime';
import { registerSettingsSection, type HostedSectionId } from './settings';
import { registerEmailSetupStep } from './startup/email_setup_registry';
import { registerGuestScreen } from './startup/guest_screen_registry';
import { featureRuntimes, registerFeatureRuntimes } from './startup/workspace_ready';

export const FEATURES: readonly FeatureDefinition[] = [
  homeFeature,
  frameViews,
  aiFeature,
  messagingFeature,
  callsFeature,
  projectsFeature,
  driveFeature,
  officeFeature,
  codeFeature,
  whiteboardFeature,
  emailFeature,
  socialFeature,
  growthFeature,
  hrFeature,
  recruitmentFeature,
  adminFeature,
];

// The foundation's view access and notification routing learn the features' views here, once, and
// the app store which features' own UI stores to clear with it when the organisation changes.
registerViews(FEATURES.flatMap((feature) => feature.views));
registerFeatureStores(FEATURES.flatMap((feature) => (feature.store ? [feature.store] : [])));
registerNotificationRoutes({
  linkableViews: FEATURES.flatMap((feature) => feature.views.filter((view) => view.linkable).map((view) => view.id)),
  resourceTypeViews: Object.assign({}, ...FEATURES.map((feature) => feature.notificationRoutes ?? {})),
  rules: FEATURES.flatMap((feature) => feature.notificationRules ?? []),
});

/** Hands the guest screen and the e-mail set-up step to start-up and the definitions' help tabs to the frame; answers how to take them back. */
function registerDefinitions(): () => void {
  const offs = [
    registerGuestScreen(FEATURES.find((feature) => feature.guestScreen)?.guestScreen),
    registerEmailSetupStep(FEATURES.find((feature) => feature.emailSetupStep)?.emailSetupStep),
    registerHelpTabs(FEATURES.flatMap((feature) => feature.helpTabs ?? [])),
  ];
  return () => offs.forEach((off) => off());
}

/**
 * Loads every feature's runtime, hands its realtime handlers to the connection and its search
 * sources, frame providers, overlays, sidebar sections and settings pages to the frame, and runs what it starts
 * with. Answers the function that takes it all back.
 */
async function loadRuntimes(): Promise<() => void> {
  const runtimes = await Promise.all(FEATURES.map((feature) => feature.runtime?.()));
  const offs = runtimes.flatMap((runtime) => [
    ...(runtime?.realtime ? [registerRealtimeHandlers(runtime.realtime)] : []),
    ...(runtime?.start ? [runtime.start()] : []),
    ...Object.entries(runtime?.settingsSections ?? {}).flatMap(([id, page]) => (page ? [registerSettingsSection(id as HostedSectionId, page)] : [])),
  ]);
  offs.push(
    registerSearchSources(runtimes.flatMap((runtime) => runtime?.search ?? [])),
    registerFrameProviders(runtimes.flatMap((runtime) => (runtime?.frameProvider ? [runtime.frameProvider] : []))),
    registerFrameOverlays(runtimes.flatMap((runtime) => runtime?.frameOverlays ?? [])),
    registerSidebarSections(runtimes.flatMap((runtime) => runtime?.sidebarSections ?? [])),
    registerWorkspacesHook(runtimes.find((runtime) => runtime?.useWorkspaces)?.useWorkspaces),
  );
  return () => offs.forEach((off) => off());
}

/**
 * The page's start: the definitions' registrations at once (a page opened at a meeting link shows
 * the guest screen on its first render); the runtimes only when the workspace first asks for them
 * (`featureRuntimes`; a known session asks ahead, while the splash or the gates wait), since the
 * sign-in screen needs none of them. Answers the function that takes it all back.
 */
export function prepareFeatures(): () => void {
  const stopDefinitions = registerDefinitions();
  let stopped = false;
  let stopRuntimes = () => {};
  const stopWaiting = registerFeatureRuntimes(() =>
    loadRuntimes().then((stop) => {
      // Taken back while they were loading: they go at once.
      if (stopped) stop();
      else stopRuntimes = stop;
    }),
  );
  return () => {
    stopped = true;
    stopDefinitions();
    stopWaiting();
    stopRuntimes();
  };
}

/** Everything `prepareFeatures` does, with the runtimes loaded now; answers the function that takes it all back. */
export async function startFeatures(): Promise<() => void> {
  const stop = prepareFeatures();
  await featureRuntimes();
  return stop;
}
