import type { CallKind, HeldCall, ViewParams } from './view_params';

/**
 * The pure part of navigation: from the current navigation fields and a
 * target, the fields after `setActiveView`. Kept free of the store so it can
 * be read and tested on its own.
 */

export interface NavigationFields {
  activeView: string;
  /** The view shown before the current one (the help centre reads which screen the member came from). */
  previousView: string | null;
  activeChannelId: string | null;
  activeProjectId: string | null;
  activeEmployeeId: string | null;
  activeInterviewSessionId: string | null;
  activeCanvasId: string | null;
  activeCodeWorkspaceId: string | null;
  activeOfficeDocumentId: string | null;
  activeMeetingId: string | null;
  activeCallKind: CallKind | null;
  heldCalls: HeldCall[];
  callMinimized: boolean;
  hrmsTab: string | null;
  socialTab: string | null;
  emailTab: string | null;
  growthTab: string | null;
  helpTab: string | null;
  interviewTab: string | null;
  projectsTab: string | null;
  adminSection: string | null;
  settingsSection: string | null;
  pendingThreadMessageId: string | null;
  pendingTaskId: string | null;
  pendingPolicyAssignmentId: string | null;
  pendingQaBugId: string | null;
  pendingCanvasCommentId: string | null;
  unreadByChannel: Record<string, number>;
}

/** A tab that remembers its last value while its own view is shown again. */
function keptTab(given: string | undefined, isOwnView: boolean, previous: string | null, initial: string): string | null {
  if (given !== undefined) return given;
  return isOwnView ? (previous ?? initial) : null;
}

/** A record that stays open while one of its views is shown again without a new id. */
function keptRecord(given: string | undefined, views: readonly string[], view: string, previous: string | null): string | null {
  if (given !== undefined) return given;
  return views.includes(view) ? previous : null;
}

export function navigate(state: NavigationFields, view: string, p: ViewParams = {}): Partial<NavigationFields> {
  const next: Partial<NavigationFields> = {};

  if (p.channelId && p.channelId in state.unreadByChannel) {
    const { [p.channelId]: _, ...rest } = state.unreadByChannel;
    next.unreadByChannel = rest;
  }

  if (p.meetingId && p.meetingId !== state.activeMeetingId) {
    const held = state.heldCalls.filter((call) => call.meetingId !== p.meetingId);
    if (state.activeMeetingId) held.push({ meetingId: state.activeMeetingId, kind: state.activeCallKind ?? 'meeting' });
    next.heldCalls = held;
    next.activeMeetingId = p.meetingId;
    next.activeCallKind = view === 'voice' ? 'voice' : 'meeting';
    next.callMinimized = false;
  } else if (p.meetingId) {
    next.activeCallKind = view === 'voice' ? 'voice' : 'meeting';
    next.callMinimized = false;
  }

  next.previousView = view === state.activeView ? state.previousView : state.activeView;
  next.activeView = view;
  next.activeChannelId = p.channelId ?? null;
  next.activeProjectId = p.projectId ?? null;
  next.activeEmployeeId = p.employeeId ?? null;
  next.activeInterviewSessionId = p.interviewSessionId ?? null;

  next.socialTab = keptTab(p.socialTab, view === 'social', state.socialTab, 'overview');
  next.emailTab = keptTab(p.emailTab, view === 'email', state.emailTab, 'inbox');
  next.growthTab = keptTab(p.growthTab, view === 'growth', state.growthTab, 'dashboard');
  next.adminSection = keptTab(p.adminSection, view === 'admin', state.adminSection, 'overview');
  next.settingsSection = keptTab(p.settingsSection, view === 'settings', state.settingsSection, 'account');
  next.hrmsTab = p.hrmsTab ?? (view === 'hrms' ? 'overview' : null);
  next.helpTab = p.helpTab ?? (view === 'help' ? 'tutorials' : null);
  next.projectsTab = p.projectsTab ?? (view === 'my-projects' ? 'projects' : null);
  next.interviewTab = p.interviewTab ?? null;

  next.activeCanvasId = keptRecord(p.canvasId, ['canvas', 'canvas-board'], view, state.activeCanvasId);
  next.activeCodeWorkspaceId = keptRecord(p.codeWorkspaceId, ['code', 'code-workspace'], view, state.activeCodeWorkspaceId);
  next.activeOfficeDocumentId = keptRecord(p.officeDocumentId, ['office', 'office-document'], view, state.activeOfficeDocumentId);

  next.pendingThreadMessageId = p.messageId ?? null;
  next.pendingTaskId = p.taskId ?? null;
  next.pendingPolicyAssignmentId = p.policyAssignmentId ?? null;
  next.pendingQaBugId = p.qaBugId ?? null;
  next.pendingCanvasCommentId = p.commentId ?? null;
  return next;
}
