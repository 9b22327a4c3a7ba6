import type { FeatureRuntime } from '../app/manifest';
import type { FeatureEventHandler } from '../app/realtime';
import { CODE_EXECUTION_EVENTS, CODE_ROOM_EVENTS } from './events';

/**
 * The connection listens only for events some feature names, so the workspace room's events are named
 * here. The open workspace page refreshes itself on them (it knows its workspace and open files);
 * nothing needs doing while no page is open.
 */
const passToPage: FeatureEventHandler = () => undefined;

export const codeRuntime: FeatureRuntime = {
  realtime: { events: Object.fromEntries([...CODE_ROOM_EVENTS, ...CODE_EXECUTION_EVENTS].map((event) => [event, passToPage])) },
};
