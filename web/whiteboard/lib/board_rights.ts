/**
 * Who may archive, unarchive, share or delete a whole board: its owner (the member who created it)
 * or a holder of the whiteboard management right. The development server refuses everyone else
 * with the same rule, so the screens offer exactly what will be accepted.
 */
export const BOARD_MANAGE_PERMISSION = 'collaboration.canvas.manage';

export function canManageBoard(
  board: { createdBy: string; role?: string },
  userId: string | null | undefined,
  can: (permission: string) => boolean,
): boolean {
  if (board.role === 'owner') return true;
  if (userId && board.createdBy === userId) return true;
  return can(BOARD_MANAGE_PERMISSION);
}
