/** Texts of the code workspace screens. */

export const CODE_EDITOR_TEXT = {
  addComment: 'Add comment',
  suggest: 'Suggest change',
  loading: 'Loading editor…',
} as const;

export const CODE_PAGE_TEXT = {
  conflict: 'This file changed on the server since you opened it.',
  reload: 'Reload',
  lostDeleted: 'This file was deleted while you had it open. Your text is kept here, unsaved: save it under another path before you close the tab.',
  lostAccess: 'You can no longer open this file. Your text is kept here, unsaved: copy it before you close the tab.',
  saveAs: 'Save as',
  saveAsPath: 'New path',
  editing: 'editing',
  editingTooltip: 'Editing this file',
  live: 'Live',
  syncing: 'Syncing…',
  unsaved: 'Unsaved',
  saved: 'Saved',
  saveHint: '⌘S to save',
  items: ' items',
  renamed: (from: string, to: string) => `Renamed ${from} → ${to}`,
  discard: (path: string) => `${path} has unsaved changes. Close it anyway?`,
  discardAll: 'Some files have unsaved changes. Leave anyway?',
  leave: 'Leave',
  noFile: 'Open a file from the explorer.',
  notFound: 'This workspace could not be loaded.',
  comments: 'Comments',
  closeTab: 'Close',
} as const;

export const CODE_EXPLORER_TEXT = {
  title: 'Explorer',
  newFile: 'New file',
  newFolder: 'New folder',
  rename: 'Rename',
  delete: 'Delete',
  filePlaceholder: 'file.ts',
  folderPlaceholder: 'folder name',
  emptyEditable: 'Empty workspace — create your first file.',
  empty: 'No files yet.',
} as const;

export const CODE_REVIEW_TEXT = {
  commentOn: 'Comment on',
  suggestTo: 'Suggest change to',
  commentPlaceholder: 'Leave a comment…',
  suggestPlaceholder: 'Proposed replacement…',
  comment: 'Comment',
  suggest: 'Suggest',
  suggestions: 'Suggestions',
  accept: 'Accept',
  reject: 'Reject',
  reply: 'Reply',
  replyPlaceholder: 'Reply…',
  resolve: 'Resolve',
  reopen: 'Reopen',
  delete: 'Delete',
  close: 'Close',
  noOpen: 'No open threads. Select lines in the editor to comment.',
  nothing: 'Nothing here.',
  filters: ['open', 'resolved', 'all'] as const,
} as const;
