// The form the features' create dialogs share.
export { CreateRecordDialog, CREATE_FORM_TEXT, type CreateRecord, type CreateRecordDialogProps } from './create_record_dialog';
export {
  CHANNEL_NAME_MAX,
  EMPTY_CREATE_FORM,
  PICK_FUTURE_TEXT,
  SCHEDULE_GRACE_MS,
  channelMemberIds,
  createReady,
  dateTimeFieldValue,
  isPastTime,
  scheduleReady,
  scheduledInPast,
  scheduledTime,
  type CreateForm,
  type CreateLayout,
} from './create_form';
