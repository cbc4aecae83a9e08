package android.os;

/** Marks what an intent can carry as an extra. */
public interface Parcelable {}
