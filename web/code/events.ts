/** The workspace room's events that refresh the workspace page (they carry the `path` concerned, when there is one). */
export const CODE_ROOM_EVENTS = [
  'code.document.created', 'code.document.synced', 'code.document.moved', 'code.document.deleted',
  'code.workspace.member_added', 'code.workspace.member_removed', 'code.workspace.member_role_changed', 'code.workspace.updated',
  'code.comment.created', 'code.comment.updated', 'code.comment.resolved', 'code.comment.reopened', 'code.comment.deleted',
  'code.suggestion.created', 'code.suggestion.accepted', 'code.suggestion.rejected',
  'code.pr.created', 'code.pr.updated', 'code.pr.reviewed', 'code.pr.merged', 'code.pr.closed', 'code.ai.review_completed',
  'code.repository.connected', 'code.repository.disconnected', 'code.repository.synced',
] as const;

/** The terminal's events: a run started or ended, and a numbered chunk of its output. */
export const CODE_EXECUTION_EVENTS = ['code.execution.output', 'code.execution.started', 'code.execution.completed'] as const;
