// The form the features' create dialogs share.
export { CreateRecordDialog, CREATE_FORM_TEXT, type CreateRecord, type CreateRecordDialogProps } from './create_record_dialog';
export {
  CHANNEL_NAME_MAX,
  EMPTY_CREATE_FORM,
  SCHEDULE_GRACE_MS,
  channelMemberIds,
  createReady,
  dateTimeFieldValue,
  scheduleReady,
  scheduledInPast,
  scheduledTime,
  type CreateForm,
  type CreateLayout,
} from './create_form';
