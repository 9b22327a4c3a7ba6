import { create } from 'zustand';
import { getActiveOrganisation } from '../auth';
import { readStoredValue, writeStoredValue, viewportWidth } from '../platform';
import { whenLeaveAllowed } from './leave_guard';
import { navigate, type NavigationFields } from './navigation';
import type {
  CallKind,
  ConnectionState,
  NotificationToast,
  Presence,
  PresenceStatus,
  Theme,
  ViewParams,
} from './view_params';
import type { ParamsOf, ViewId } from './view_ids';

/** The global UI state: what the window shows, the call stack, panels, connection, unread counts and presence. */
export interface AppState extends NavigationFields {
  organisationId: string | null;
  theme: Theme;
  pendingSocialConnectToken: string | null;
  sidebarCollapsed: boolean;
  sidebarWidth: number;
  rightPanelOpen: boolean;
  rightPanelWidth: number;
  searchOpen: boolean;
  connection: ConnectionState;
  pendingCount: number;
  activeWorkspaceId: string | null;
  pendingActionFilter: string | null;
  aiActionsOpen: boolean;
  autoJoinMeetingId: string | null;
  guestMeetingToken: string | null;
  notificationToasts: NotificationToast[];
  presenceByUser: Record<string, Presence>;
}

export interface AppActions {
  setActiveView<V extends ViewId>(view: V, params?: ParamsOf<V>): void;
  setOrganisation(id: string | null): void;
  setActiveWorkspace(id: string | null): void;
  incrementChannelUnread(channelId: string): void;
  clearChannelUnread(channelId: string): void;
  setPendingCount(count: number): void;
  setConnection(state: ConnectionState): void;
  setTheme(theme: Theme): void;
  setUserPresence(userId: string, status: PresenceStatus, organisationId?: string | null, at?: number): void;
  setPendingThreadMessageId(id: string | null): void;
  setPendingTaskId(id: string | null): void;
  setPendingQaBugId(id: string | null): void;
  setPendingCanvasCommentId(id: string | null): void;
  setPendingSocialConnectToken(token: string | null): void;
  setHrmsTab(tab: string | null): void;
  setHelpTab(tab: string | null): void;
  setProjectsTab(tab: string | null): void;
  setAdminSection(section: string | null): void;
  setSettingsSection(section: string | null): void;
  setSocialTab(tab: string | null): void;
  setEmailTab(tab: string | null): void;
  setGrowthTab(tab: string | null): void;
  setActiveMeetingId(id: string | null): void;
  setCallMinimized(minimized: boolean): void;
  holdActiveCall(): void;
  resumeCall(meetingId: string): void;
  removeHeldCall(meetingId: string): void;
  clearActiveCall(): void;
  setPendingActionFilter(filter: string | null): void;
  setAiActionsOpen(open: boolean): void;
  setAutoJoinMeeting(id: string | null): void;
  setGuestMeetingToken(token: string | null): void;
  toggleSidebar(): void;
  setSidebarCollapsed(collapsed: boolean): void;
  toggleRightPanel(): void;
  setRightPanelOpen(open: boolean): void;
  setSearchOpen(open: boolean): void;
  setSidebarWidth(px: number): void;
  setRightPanelWidth(px: number): void;
  addNotificationToast(toast: Omit<NotificationToast, 'id'> & { id?: string }): void;
  removeNotificationToast(id: string): void;
}

export type AppStore = AppState & AppActions;

const workspaceKey = (organisationId: string | null) => `zentrova-one:${organisationId ?? 'none'}:activeWorkspace`;
const clamp = (value: number, min: number, max: number) => Math.min(Math.max(value, min), max);
const randomSuffix = () => Math.random().toString(36).slice(2, 8);

/** A feature's own UI state, cleared whenever the organisation changes. */
export interface OrganisationScopedStore {
  resetForOrganisation(): void;
}

let featureStores: readonly OrganisationScopedStore[] = [];

/**
 * Features' own UI stores, cleared by `setOrganisation` just before the app store's own reset, so a
 * screen that re-renders for the new organisation finds them cleared already. Answers the function
 * that takes them back.
 */
export function registerFeatureStores(stores: readonly OrganisationScopedStore[]): () => void {
  featureStores = [...featureStores, ...stores];
  return () => {
    featureStores = featureStores.filter((store) => !stores.includes(store));
  };
}

/** The per-organisation navigation and call state that `setOrganisation` resets. */
function organisationReset(): Partial<AppState> {
  return {
    activeView: 'home',
    previousView: null,
    activeChannelId: null,
    activeProjectId: null,
    activeEmployeeId: null,
    activeInterviewSessionId: null,
    activeCanvasId: null,
    activeCodeWorkspaceId: null,
    activeOfficeDocumentId: null,
    activeMeetingId: null,
    activeCallKind: null,
    heldCalls: [],
    callMinimized: false,
    hrmsTab: null,
    socialTab: null,
    helpTab: null,
    interviewTab: null,
    projectsTab: null,
    adminSection: null,
    settingsSection: null,
    pendingThreadMessageId: null,
    pendingTaskId: null,
    pendingPolicyAssignmentId: null,
    pendingQaBugId: null,
    pendingCanvasCommentId: null,
    pendingSocialConnectToken: null,
    rightPanelOpen: false,
    searchOpen: false,
    pendingCount: 0,
    unreadByChannel: {},
    presenceByUser: {},
  };
}

export function initialAppState(): AppState {
  const organisationId = getActiveOrganisation();
  const width = viewportWidth();
  return {
    ...(organisationReset() as AppState),
    organisationId,
    theme: 'system',
    emailTab: null,
    growthTab: null,
    sidebarCollapsed: false,
    sidebarWidth: Math.min(288, Math.round(width * 0.18)),
    rightPanelWidth: Math.min(320, Math.round(width * 0.18)),
    connection: 'connected',
    activeWorkspaceId: readStoredValue(workspaceKey(organisationId)),
    pendingActionFilter: null,
    aiActionsOpen: false,
    autoJoinMeetingId: null,
    guestMeetingToken: null,
    notificationToasts: [],
  };
}

export const useAppStore = create<AppStore>()((set, get) => ({
  ...initialAppState(),

  setActiveView: (view, params) => whenLeaveAllowed(() => set((state) => navigate(state, view, params as ViewParams | undefined))),

  setOrganisation: (id) => {
    featureStores.forEach((store) => store.resetForOrganisation());
    set({ ...organisationReset(), organisationId: id, activeWorkspaceId: readStoredValue(workspaceKey(id)) });
  },

  setActiveWorkspace: (id) => {
    writeStoredValue(workspaceKey(get().organisationId), id);
    set({ activeWorkspaceId: id });
  },

  incrementChannelUnread: (channelId) =>
    set((state) => ({
      unreadByChannel: { ...state.unreadByChannel, [channelId]: (state.unreadByChannel[channelId] ?? 0) + 1 },
    })),
  clearChannelUnread: (channelId) =>
    set((state) => {
      if (!(channelId in state.unreadByChannel)) return {};
      const { [channelId]: _, ...rest } = state.unreadByChannel;
      return { unreadByChannel: rest };
    }),

  setPendingCount: (pendingCount) => set({ pendingCount }),
  setConnection: (connection) => set({ connection }),
  setTheme: (theme) => set({ theme }),

  setUserPresence: (userId, status, organisationId = get().organisationId, at = Date.now()) => {
    if (!userId || !organisationId) return;
    set((state) => ({ presenceByUser: { ...state.presenceByUser, [userId]: { status, at, organisationId } } }));
  },

  setPendingThreadMessageId: (pendingThreadMessageId) => set({ pendingThreadMessageId }),
  setPendingTaskId: (pendingTaskId) => set({ pendingTaskId }),
  setPendingQaBugId: (pendingQaBugId) => set({ pendingQaBugId }),
  setPendingCanvasCommentId: (pendingCanvasCommentId) => set({ pendingCanvasCommentId }),
  setPendingSocialConnectToken: (pendingSocialConnectToken) => set({ pendingSocialConnectToken }),
  setHrmsTab: (hrmsTab) => set({ hrmsTab }),
  setHelpTab: (helpTab) => set({ helpTab }),
  setProjectsTab: (projectsTab) => set({ projectsTab }),
  setAdminSection: (adminSection) => set({ adminSection }),
  setSettingsSection: (settingsSection) => set({ settingsSection }),
  setSocialTab: (socialTab) => set({ socialTab }),
  setEmailTab: (emailTab) => set({ emailTab }),
  setGrowthTab: (growthTab) => set({ growthTab }),
  setActiveMeetingId: (activeMeetingId) => set({ activeMeetingId }),
  setCallMinimized: (callMinimized) => set({ callMinimized }),

  holdActiveCall: () =>
    set((state) => {
      if (!state.activeMeetingId) return {};
      const kind: CallKind = state.activeCallKind ?? 'meeting';
      const heldCalls = state.heldCalls.filter((call) => call.meetingId !== state.activeMeetingId);
      heldCalls.push({ meetingId: state.activeMeetingId, kind });
      return { heldCalls, activeMeetingId: null, activeCallKind: null };
    }),

  resumeCall: (meetingId) =>
    set((state) => {
      const held = state.heldCalls.find((call) => call.meetingId === meetingId);
      if (!held) return {};
      const heldCalls = state.heldCalls.filter((call) => call.meetingId !== meetingId);
      if (state.activeMeetingId) heldCalls.push({ meetingId: state.activeMeetingId, kind: state.activeCallKind ?? 'meeting' });
      return { heldCalls, activeMeetingId: held.meetingId, activeCallKind: held.kind, callMinimized: false };
    }),

  removeHeldCall: (meetingId) =>
    set((state) => ({ heldCalls: state.heldCalls.filter((call) => call.meetingId !== meetingId) })),

  clearActiveCall: () =>
    set((state) => {
      const last = state.heldCalls[state.heldCalls.length - 1];
      return {
        activeMeetingId: last?.meetingId ?? null,
        activeCallKind: last?.kind ?? null,
        heldCalls: last ? state.heldCalls.slice(0, -1) : state.heldCalls,
        callMinimized: false,
        autoJoinMeetingId: null,
      };
    }),

  setPendingActionFilter: (pendingActionFilter) => set({ pendingActionFilter }),
  setAiActionsOpen: (aiActionsOpen) => set({ aiActionsOpen }),
  setAutoJoinMeeting: (autoJoinMeetingId) => set({ autoJoinMeetingId }),
  setGuestMeetingToken: (guestMeetingToken) => set({ guestMeetingToken }),

  toggleSidebar: () => set((state) => ({ sidebarCollapsed: !state.sidebarCollapsed })),
  setSidebarCollapsed: (sidebarCollapsed) => set({ sidebarCollapsed }),
  toggleRightPanel: () => set((state) => ({ rightPanelOpen: !state.rightPanelOpen })),
  setRightPanelOpen: (rightPanelOpen) => set({ rightPanelOpen }),
  setSearchOpen: (searchOpen) => set({ searchOpen }),
  setSidebarWidth: (px) => set({ sidebarWidth: clamp(px, 180, Math.min(360, viewportWidth() * 0.25)) }),
  setRightPanelWidth: (px) => set({ rightPanelWidth: clamp(px, 220, Math.min(420, viewportWidth() * 0.25)) }),

  addNotificationToast: (toast) =>
    set((state) => {
      const card: NotificationToast = { ...toast, id: toast.id ?? `${Date.now()}-${randomSuffix()}` };
      const exists = state.notificationToasts.some((t) => t.id === card.id);
      return {
        notificationToasts: exists
          ? state.notificationToasts.map((t) => (t.id === card.id ? card : t))
          : [...state.notificationToasts, card],
      };
    }),
  removeNotificationToast: (id) =>
    set((state) => ({ notificationToasts: state.notificationToasts.filter((t) => t.id !== id) })),
}));

/**
 * Opens a view named by outside data (a deep link, a notification, a
 * tutorial step from the server), whose id and parameters no type check has
 * seen; the page host shows the home page for an id no feature registered.
 */
export function setActiveViewByName(view: string, params?: ViewParams): void {
  whenLeaveAllowed(() => useAppStore.setState((state) => navigate(state, view, params)));
}

/** Navigation from outside React (deep links, notifications, realtime). */
export function setActiveView<V extends ViewId>(view: V, params?: ParamsOf<V>): void {
  useAppStore.getState().setActiveView(view, params);
}
