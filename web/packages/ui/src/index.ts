export { cn } from './cn';
export { configureUiKit, type UiKitSettings, type NativeConfirm } from './ui_kit_settings';

export {
  toast,
  toastError,
  toastErrorThrottled,
  resetToastThrottle,
  TOAST_ERROR_FALLBACK,
  TOAST_THROTTLE_WINDOW_MS,
} from './toast/toast';
export { toastStore, TOAST_LIFETIME_MS, TOAST_EXIT_MS, type Toast, type ToastKind } from './toast/toast_store';
export { Toaster, TOASTER_TEXT } from './toast/toaster';

export { Button, buttonClasses, type ButtonProps, type ButtonVariant, type ButtonSize } from './components/button';
export { Input } from './components/input';
export { Badge, type BadgeProps, type BadgeVariant } from './components/badge';
export { Card, CardHeader, CardTitle, CardText } from './components/card';
export {
  Dialog,
  DialogContent,
  DialogHeader,
  DialogTitle,
  DialogDescription,
  DialogClose,
  DIALOG_TEXT,
} from './components/dialog';
export {
  DropdownMenu,
  DropdownMenuTrigger,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  type DropdownMenuItemProps,
} from './components/dropdown_menu';
export { useConfirm, CONFIRM_DIALOG_TEXT, type ConfirmRequest } from './components/confirm_dialog';
export { Tooltip, TooltipProvider, TooltipTrigger, TooltipContent, TOOLTIP_DELAY_MS } from './components/tooltip';
export { Avatar, AvatarImage, AvatarFallback } from './components/avatar';
export {
  UserAvatar,
  avatarDisplayName,
  USER_AVATAR_TEXT,
  type AvatarUser,
  type UserAvatarProps,
} from './components/user_avatar';
export { useAvatarUrl } from './components/use_avatar_url';
export { EmptyState, type EmptyStateProps } from './components/empty_state';
export { ErrorState, ERROR_STATE_TEXT, type ErrorStateProps } from './components/error_state';
export { Skeleton, ListSkeleton } from './components/skeleton';
export { PageHeader, type PageHeaderProps } from './components/page_header';
export { PrimaryActionButton, type PrimaryActionButtonProps } from './components/primary_action_button';
export {
  FilterDropdown,
  type FilterDropdownProps,
  type FilterOption,
} from './components/filter_dropdown';
export { TableToolbar, TABLE_TOOLBAR_TEXT, type TableToolbarProps } from './components/table_toolbar';
export { Pagination, PAGINATION_TEXT, type PaginationProps } from './components/pagination';
export { paginationView, LISTED_PAGE_COUNT, type PaginationView, type PageButton } from './components/pagination_math';
export { ActiveBadge, ACTIVE_BADGE_TEXT } from './components/active_badge';
export { StatusBadge, statusBadgeLook, STATUS_BADGE_TEXT } from './components/status_badge';

export {
  DATE_RANGE_OPTIONS,
  PAGE_SIZE_OPTIONS,
  GENDER_OPTIONS,
  type DateRange,
  type Gender,
} from './format/options';
export { isWithinDateRange } from './format/date_range';
export {
  formatDate,
  formatTime,
  formatMinutes,
  genderLabel,
  formatAttachmentSize,
  EMPTY_VALUE,
} from './format/formatters';
